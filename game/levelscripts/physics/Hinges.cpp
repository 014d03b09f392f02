/*
 * Runs a timed flip on a hinge spring and a circular walk computed from an angle. The panel's open
 * and close calls each set the state, restart the shared timer and aim the spring; Update makes
 * the opposite call when the time runs out. The walker fixes its centre at start, then derives
 * each position from the growing angle.
 */
#include "game/levelscripts/physics/Hinges.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/levelscripts/physics/Handled.h"

namespace game {

void NinjaTatami::Start() {
    if (!hinge) hinge = GetComponent<engine::HingeJoint>();
    if (playOnStart) CloseTatami();
}

void NinjaTatami::Drive(float angle) {
    // Without a hinge the timer still runs and IsOpen() still alternates; just the spring is left
    // out.
    if (!hinge) return;
    engine::JointSpring s = hinge->Spring();  // the damper stays as the template set it
    s.spring = spring;
    s.targetPosition = angle;
    hinge->SetSpring(s);
    hinge->SetUseSpring(true);
    // A sleeping body would not respond to the new spring target.
    if (auto* body = GetComponent<engine::RigidBody>()) body->WakeUp();
}

// One clock for both calls: a call made while the other is pending replaces it.
void NinjaTatami::OpenTatami() {
    open_ = true;
    running_ = true;
    timer_ = open_t_time;
    Drive(openAngle);
}

void NinjaTatami::CloseTatami() {
    open_ = false;
    running_ = true;
    timer_ = close_t_time;
    Drive(closeAngle);
}

void NinjaTatami::Update() {
    if (!running_) return;
    timer_ -= engine::Time::DeltaTime();
    // The small tolerance absorbs rounding from repeated subtraction, which could otherwise delay
    // the flip by a frame.
    if (timer_ > 1e-4f) return;
    if (open_)
        CloseTatami();
    else
        OpenTatami();
}

void Hen::Start() {
    // The circle passes through the start point: its centre is `radius` to the object's left.
    glm::vec3 p = GetTransform().Position();
    centre_ = p - GetTransform().Right() * radius;
    glm::vec3 r = p - centre_;
    // Starting from the angle of the current position avoids a jump on the first step. With
    // Right() along +x and radius 2, r is (2, 0, 0) and the angle is 0.
    angle_ = std::atan2(r.z, r.x);
}

void Hen::FixedUpdate() {
    if (!walking_) return;
    if (TakenFromScripts(Object())) {
        // Nothing sets this back, so the walk does not resume after the object is let go.
        walking_ = false;
        if (auto* animator = GetComponent<engine::Animator>()) animator->speed = 0;
        return;
    }
    angle_ += speed * engine::Time::DeltaTime();
    glm::vec3 p = centre_ + glm::vec3(std::cos(angle_), 0, std::sin(angle_)) * radius;
    // Height is taken from the object as it is now, so the walk leaves vertical movement to
    // others.
    p.y = GetTransform().Position().y;
    // The tangent is reversed for a negative speed, so the walker faces the way it moves.
    glm::vec3 along = glm::vec3(-std::sin(angle_), 0, std::cos(angle_)) * (speed >= 0 ? 1.0f : -1.0f);
    engine::Transform& t = GetTransform();
    t.SetPosition(p);
    // At or below the limit the last facing is kept while the position still follows the circle.
    if (p.x > kFaceAlongPathAboveX) t.SetForward(along);
}

void RegisterPhysicsHingeTypes() {
    using engine::TypeBuilder;
    TypeBuilder<NinjaTatami>("NinjaTatami")
        .Field("hinge", &NinjaTatami::hinge)
        .Field("spring", &NinjaTatami::spring)
        .Field("openAngle", &NinjaTatami::openAngle)
        .Field("closeAngle", &NinjaTatami::closeAngle)
        .Field("open_t_time", &NinjaTatami::open_t_time)
        .Field("close_t_time", &NinjaTatami::close_t_time)
        .Field("playOnStart", &NinjaTatami::playOnStart)
        .Method("OpenTatami", &NinjaTatami::OpenTatami)
        .Method("CloseTatami", &NinjaTatami::CloseTatami);
    TypeBuilder<Hen>("Hen").Field("speed", &Hen::speed).Field("radius", &Hen::radius);
}

}  // namespace game
