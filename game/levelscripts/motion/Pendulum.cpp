/*
 * Pendulum keeps its chain as points in double precision and turns them to float only when placing
 * scene objects. Start builds the points, FixedUpdate advances them in many small sub-steps, and
 * Update moves the hinges and joints onto the result. Data flows one way: moving a hinge or joint
 * object does not affect the simulation.
 */
#include "game/levelscripts/motion/Pendulum.h"

#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

glm::dvec3 NPendulumSimulatorDouble::StartDirection(int startIndex) {
    // Indices 0, 1, 2, 3 give (1, 0.6), (-1, 0.6), (1, 0.5), (-1, 0.5) before normalizing.
    // Comparing with 0 also catches negative odd indices, whose remainder is -1.
    double side = (startIndex % 2 != 0) ? -1.0 : 1.0;
    double height = 0.6 - 0.1 * std::floor(static_cast<double>(startIndex) / 2.0);
    return glm::normalize(glm::dvec3(side, height, 0));
}

void NPendulumSimulatorDouble::Init(glm::dvec3 anchor, int sections, double length, glm::dvec3 direction,
                                    double angleStepDegrees) {
    sectionLength = length;
    // An inverse mass of 0 makes the anchor immovable: Step skips its gravity and the constraints
    // give it no share of a correction. The chain ends up with sections + 1 nodes.
    nodes.assign(1, NodeDouble{anchor, anchor, glm::dvec3(0), 0});
    glm::dvec3 p = anchor;
    for (int k = 0; k < sections; ++k) {
        double a = glm::radians(angleStepDegrees * k);
        glm::dvec3 d(direction.x * std::cos(a) - direction.y * std::sin(a),
                     direction.x * std::sin(a) + direction.y * std::cos(a), direction.z);
        p += d * length;
        nodes.push_back(NodeDouble{p, p, glm::dvec3(0), 1.0 / kMass});
    }
}

void NPendulumSimulatorDouble::Step(double dt) {
    if (dt <= 0) return;
    for (auto& n : nodes) {
        // Saved before the prediction, so the velocity computed at the end covers gravity and
        // constraint corrections together.
        n.previous = n.position;
        if (n.inverseMass == 0) continue;
        n.velocity += gravity * dt;
        n.position += n.velocity * dt;
    }
    // One pass only: correcting a link shifts the node it shares with the link before, which
    // leaves a small error there. Short sub-steps keep that error small.
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
        NodeDouble& a = nodes[i];
        NodeDouble& b = nodes[i + 1];
        double w = a.inverseMass + b.inverseMass;
        glm::dvec3 d = b.position - a.position;
        double len = glm::length(d);
        if (w == 0 || len == 0) continue;
        // With sectionLength 1 and a link stretched to 1.2, two equal masses each move 0.1 towards
        // the other; next to the anchor the free node moves the whole 0.2.
        glm::dvec3 correction = d * ((len - sectionLength) / (len * w));
        a.position += correction * a.inverseMass;
        b.position -= correction * b.inverseMass;
    }
    for (auto& n : nodes)
        if (n.inverseMass != 0) n.velocity = (n.position - n.previous) / dt;
}

void Pendulum::Start() {
    glm::dvec3 anchor(GetTransform().Position());
    simulator_.Init(anchor, static_cast<int>(hinges.size()), sectionLength,
                    NPendulumSimulatorDouble::StartDirection(_startIndex), _startAngleOffset);
    for (auto& r : renderers) {
        if (!r) continue;
        if (engine::Material* m = r->GetMaterial()) {
            m->SetColor("_DiffColor", color);
            m->SetColor("_Color", color);  // what the toon shader draws with
        }
    }
    started_ = true;
    Place();
}

void Pendulum::FixedUpdate() {
    if (!started_) return;
    // A physics step of 0.02 s gives sub-steps of 0.00004 s.
    double dt = static_cast<double>(engine::Time::DeltaTime()) / kSubSteps;
    for (int i = 0; i < kSubSteps; ++i) simulator_.Step(dt);
}

void Pendulum::Update() { Place(); }

void Pendulum::Place() {
    const auto& nodes = simulator_.nodes;
    // The second bound also covers an empty chain, so placing before the simulator is filled does
    // nothing.
    for (size_t i = 0; i < hinges.size() && i + 1 < nodes.size(); ++i)
        if (hinges[i]) hinges[i]->GetTransform().SetPosition(glm::vec3(nodes[i + 1].position));
    for (size_t i = 0; i < joints.size() && i + 1 < nodes.size(); ++i) {
        if (!joints[i]) continue;
        glm::vec3 a(nodes[i].position), b(nodes[i + 1].position);
        glm::vec3 d = b - a;
        float length = glm::length(d);
        engine::Transform& t = joints[i]->GetTransform();
        t.SetPosition((a + b) * 0.5f);
        // The joint's local z runs along the section.
        if (length > 0) t.SetForward(d / length);
        // The measured length is used, not sectionLength, so a mesh one unit long in z reaches
        // both points even if the link is slightly stretched.
        t.SetLocalScale({0.5f, 0.5f, length});
    }
}

void RegisterPendulumTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Pendulum>("Pendulum")
        .Field("hinges", &Pendulum::hinges)
        .Field("joints", &Pendulum::joints)
        .Field("sectionLength", &Pendulum::sectionLength)
        .Field("_startIndex", &Pendulum::_startIndex)
        .Field("_startAngleOffset", &Pendulum::_startAngleOffset)
        .Field("color", &Pendulum::color)
        .Field("renderers", &Pendulum::renderers);
}

}  // namespace game
