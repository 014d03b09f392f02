/*
 * Gives each physics test a fresh scene and reset global state, then advances time only when the
 * test asks. Builders hang colliders, bodies and a Recorder on scene objects, Step runs the world,
 * and the Recorder turns the callbacks into text stamped with the fixture's step counter. The
 * pointers handed out belong to the scene, so they must not be used once it is replaced or reset.
 */
#pragma once
// A scene with a physics world stepped by hand, plus builders and a recording listener.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

/// Writes every report it hears as "<step> <kind> <other object>", for readable timelines.
class Recorder : public Component {
  public:
    std::vector<std::string> events;
    int* step = nullptr;
    std::vector<float> speeds;  // relative speed of each contact enter
    // Grows only when an enter carries a contact point, so its indexes can drift from those of
    // speeds.
    std::vector<glm::vec3> normals;

    void OnCollisionEnter(const Collision& c) override {
        Add("enter", c.gameObject);
        speeds.push_back(glm::length(c.relativeVelocity));
        if (c.contactCount() > 0) normals.push_back(c.GetContact(0).normal);
    }
    void OnCollisionStay(const Collision& c) override { Add("stay", c.gameObject); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c.gameObject); }
    void OnTriggerEnter(Collider& other) override { Add("trigger-enter", &other.Object()); }
    void OnTriggerStay(Collider& other) override { Add("trigger-stay", &other.Object()); }
    void OnTriggerExit(Collider& other) override { Add("trigger-exit", &other.Object()); }

    int Count(const std::string& kind) const {
        int n = 0;
        // The spaces on both sides keep kinds apart: "3 trigger-enter Zone" is not counted as
        // "enter", because a hyphen comes before that word.
        for (auto& e : events)
            if (e.find(" " + kind + " ") != std::string::npos) ++n;
        return n;
    }

  private:
    void Add(const char* kind, SceneObject* other) {
        events.push_back(std::to_string(step ? *step : 0) + " " + kind + " " + (other ? other->Name() : "?"));
    }
};

struct PhysicsFixture : ::testing::Test {
    static constexpr float kDt = 0.02f;

    PhysicsFixture() {
        Time::Reset();
        Time::SetDeterministic(true);
        PhysicsSettings::Instance().Reset();
        // A test may switch this static flag off and leave it so; setting it here is what shields
        // the next test.
        Physics::queriesHitTriggers = true;
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
    }
    ~PhysicsFixture() override {
        // The scene goes first, while the settings and the step counter its Recorders point to are
        // still in place.
        scene.reset();
        PhysicsSettings::Instance().Reset();
        Time::Reset();
    }

    /// `n` physics steps of kDt, each followed by the end-of-frame destroys.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // Counted before the world runs, so reports from the first step are stamped 1.
            ++step;
            world->Step(kDt);
            scene->FlushDestroys();
        }
    }
    // Adding 0.5 rounds to the nearest step. 1.5 s is 75 steps even if the float division lands
    // just under 75, where plain truncation would give 74.
    void Simulate(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f)); }

    SceneObject* Object(const std::string& name, glm::vec3 position, Transform* parent = nullptr) {
        SceneObject* o = scene->CreateObject(name, parent);
        // Set after parenting and taken as a world position, so a child's coordinates are not
        // offsets from its parent.
        o->GetTransform().SetPosition(position);
        return o;
    }
    BoxCollider* AddBox(SceneObject* o, glm::vec3 size) {
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
    SphereCollider* AddSphere(SceneObject* o, float radius) {
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        return c;
    }
    RigidBody* AddBody(SceneObject* o, float mass = 1) {
        auto* b = o->AddComponent<RigidBody>();
        b->SetMass(mass);
        return b;
    }
    /// A static 40 x 1 x 40 slab whose top is at y = 0.
    SceneObject* Ground() {
        SceneObject* g = Object("Ground", glm::vec3(0, -0.5f, 0));
        AddBox(g, glm::vec3(40, 1, 40));
        return g;
    }
    Recorder* Listen(SceneObject* o) {
        auto* r = o->AddComponent<Recorder>();
        // Shares the counter by address, so later steps show up without telling the Recorder.
        // Without it, events would be stamped 0.
        r->step = &step;
        return r;
    }

    std::unique_ptr<Scene> scene;
    // Points into scene. A test that swaps the scene must set this again before stepping.
    PhysicsWorld* world = nullptr;
    int step = 0;
};

}  // namespace engine::test
