/*
 * Contact jumpers react in OnCollisionEnter, while clocked ones add up step time in FixedUpdate
 * and fire when an interval is full. DogezaFrog adds impulses to the motion it has; the others
 * overwrite the velocity.
 */
#include "game/levelscripts/motion/Jumpers.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"

namespace game {

namespace {
// Step times summed in float fall just short of round intervals (5 × 0.02 < 0.1).
constexpr float kClockSlack = 1e-4f;
}  // namespace

void Jump::OnCollisionEnter(const engine::Collision&) {
    // Replacing the velocity makes the jump equally high however fast the body landed, and drops
    // its sideways motion.
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetVelocity({0, jumpForce, 0});
}

void JumpChick::OnCollisionEnter(const engine::Collision&) {
    engine::Log::Info("JumpChick on '" + Object().Path() + "': jumping");
    // Contacts are not merged: two within the delay start two coroutines and so give two jumps.
    StartCoroutine(CoJump(engine::Random::Range(0.0f, 1.0f)));
}

engine::Routine JumpChick::CoJump(float delay) {
    co_yield engine::WaitForSeconds{delay};
    if (auto* body = GetComponent<engine::RigidBody>()) body->SetVelocity({0, jumpForce, 0});
}

void DogezaFrog::FixedUpdate() {
    timer_ += engine::Time::DeltaTime();
    if (timer_ + kClockSlack < jumpInterval) return;
    // Subtracting instead of zeroing keeps the remainder, so the beat does not drift: at 2.01 with
    // an interval of 2, 0.01 carries over.
    timer_ -= jumpInterval;
    if (auto* body = GetComponent<engine::RigidBody>()) {
        body->AddForce(jumpPower, engine::ForceMode::Impulse);
        body->AddTorque(rotatePower, engine::ForceMode::Impulse);
    }
}

void HoleGroundJumpingEnemy::FixedUpdate() {
    timer_ += engine::Time::DeltaTime();
    if (timer_ + kClockSlack < jumpInterval) return;
    timer_ -= jumpInterval;
    // The beat is already used up here, so one that falls in mid-air is skipped, not saved: with
    // an interval of 3, a jump at 3 s that lands at 6.5 s is followed by the next at 9 s.
    if (jumping_) return;
    if (auto* body = GetComponent<engine::RigidBody>()) {
        body->SetVelocity(glm::vec3(0, 1, 0) * jumpPower);
        jumping_ = true;
    }
}

void HoleGroundJumpingEnemy::OnCollisionEnter(const engine::Collision& collision) {
    // Touching anything else leaves the flag set, and no further jump happens until such a contact
    // comes.
    if (collision.gameObject && collision.gameObject->Name() == "Ground") jumping_ = false;
}

void RegisterJumpersTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Jump>("Jump").Field("jumpForce", &Jump::jumpForce);
    TypeBuilder<JumpChick>("JumpChick").Field("jumpForce", &JumpChick::jumpForce);
    TypeBuilder<DogezaFrog>("DogezaFrog")
        .Field("jumpInterval", &DogezaFrog::jumpInterval)
        .Field("jumpPower", &DogezaFrog::jumpPower)
        .Field("rotatePower", &DogezaFrog::rotatePower);
    TypeBuilder<HoleGroundJumpingEnemy>("HoleGroundJumpingEnemy")
        .Field("jumpPower", &HoleGroundJumpingEnemy::jumpPower)
        .Field("jumpInterval", &HoleGroundJumpingEnemy::jumpInterval);
}

}  // namespace game
