/*
 * Moves objects by writing their transforms directly, and hangs props on the bones of a humanoid
 * model. References left empty are in part filled in by Start from the component's own object, so
 * Start has to run before the per-frame methods can rely on them. The bird and the dash each keep
 * a small state flag that their update checks first; the walker keeps none and asks its Enemy each
 * step instead. Both attachment scripts do their work once in Start, through the shared helper
 * Attach.
 */
#include "game/levelscripts/enemies/EnemyMovers.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanBones.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"
#include "game/player/ThrowableObject.h"

namespace game {

using engine::TypeOf;

// State names are hashed once here and the hashes handed to Play. The body states Fly and Death
// run on animator layer 0 and the eye states on layer 1, so both can play at the same time.
const int HotAirBalloonBird::kFly = engine::Animator::StringToHash("Fly");
const int HotAirBalloonBird::kDeath = engine::Animator::StringToHash("Death");
const int HotAirBalloonBird::kEyesBlink = engine::Animator::StringToHash("Eyes_Blink");
const int HotAirBalloonBird::kEyesDead = engine::Animator::StringToHash("Eyes_Dead");

// --- HotAirBalloonBird -----------------------------------------------------------------------------

void HotAirBalloonBird::Start() {
    if (!throwable) throwable = GetComponent<ThrowableObject>();
    if (!rigidbody) rigidbody = GetComponent<engine::RigidBody>();
    if (animator) {
        animator->Play(kFly, 0);
        animator->Play(kEyesBlink, 1);
    }
}

void HotAirBalloonBird::Update() {
    // `grabbed_` is a latch: nothing sets it back, so a bird that was picked up and then put down
    // does not fly on.
    if (grabbed_) return;
    // Any state other than Idle ends the flight, which covers being thrown as well as being held.
    // The bird does not move in the frame in which this is noticed.
    if (throwable && throwable->throwableState() != IThrowableObject::ThrowableState::Idle) {
        grabbed_ = true;
        return;
    }
    engine::Transform& t = GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (flySpeed * engine::Time::DeltaTime()));
}

// Works without a throwable too: setting `grabbed_` here is what stops Update from carrying the
// bird forward while it falls. `dead_` keeps a second call from restarting the death animation.
void HotAirBalloonBird::SetDead() {
    if (dead_) return;
    dead_ = true;
    grabbed_ = true;
    if (rigidbody) {
        rigidbody->SetConstraints(engine::RigidbodyConstraints::None);
        rigidbody->SetKinematic(false);
    }
    if (animator) {
        animator->Play(kDeath, 0);
        animator->Play(kEyesDead, 1);
    }
}

// --- attachments -----------------------------------------------------------------------------------

namespace {

// Shared by the hand and head scripts. `missing` names the bone in the warnings. A missing model,
// object or bone leaves the object where it was, and since the callers run only in Start, there is
// no later attempt.
void Attach(engine::Animator* model, engine::SceneObject* object, engine::HumanBodyBones bone,
            const char* missing, glm::vec3 positionOffset, glm::vec3 rotationOffset) {
    if (!model || !object) {
        // The std::string is needed because a literal and a `const char*` cannot be joined with
        // `+`.
        engine::Log::Warning(std::string("EnemyMovers: the humanoid model or the object to attach is not "
                                         "set; nothing is attached to the ") +
                             missing);
        return;
    }
    engine::Transform* target = model->GetBoneTransform(bone);
    if (!target) {
        engine::Log::Warning("EnemyMovers: the model '" + model->Object().Path() + "' has no " + missing +
                             "; nothing is attached");
        return;
    }
    engine::Transform& t = object->GetTransform();
    // Parent first, then the offsets: both are local to the bone, and set earlier they would be
    // measured from the old parent.
    t.SetParent(target, false);
    t.SetLocalPosition(positionOffset);
    t.SetLocalRotation(engine::EulerToQuat(rotationOffset));
}

}  // namespace

void AttachToHand::Start() {
    Attach(humanoidModel.Get(), objectToAttach.Get(),
           attachToLeftHand ? engine::HumanBodyBones::LeftHand : engine::HumanBodyBones::RightHand,
           "hand bone", positionOffset, rotationOffset);
}

void AttachToHead::Start() {
    Attach(humanoidModel.Get(), objectToAttach.Get(), engine::HumanBodyBones::Head, "head bone",
           positionOffset, rotationOffset);
}

// --- EnemyMover ------------------------------------------------------------------------------------

void EnemyMover::Start() {
    if (!enemy) enemy = GetComponent<Enemy>();
    // Position axes only: a walker freed of its rotation lock would topple at its first step.
    if (enemy && enemy->rigidBody)
        enemy->rigidBody->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
}

// Being grabbed only pauses the walk, which resumes on release, while a kill halts it for as long
// as `killed` is set. At speed 5 and a step of 0.02 s the enemy advances 0.1 units.
void EnemyMover::FixedUpdate() {
    if (!enemy || enemy->killed || enemy->isGrabbed()) return;
    engine::Transform& t = enemy->GetTransform();
    t.SetPosition(t.Position() + t.Forward() * (speed * engine::Time::DeltaTime()));
}

// --- DashToPlayer ----------------------------------------------------------------------------------

void DashToPlayer::Dash() {
    // Calling this during a dash moves the starting point to the current position, so the full
    // `dashDistance` is available again.
    start_ = GetTransform().Position();
    dashing_ = true;
}

void DashToPlayer::Update() {
    // Without a target the dash is held, not cancelled: `dashing_` stays set and movement begins
    // once a target is there.
    if (!dashing_ || !target) return;
    engine::Transform& t = GetTransform();
    // Straight-line distance from the start, tested before the move, so the dash can overshoot by
    // less than one step. With distance 3, speed 10 and frames of 0.08 s the positions are 0.8,
    // 1.6, 2.4 and 3.2, and the next frame stops it.
    if (glm::distance(t.Position(), start_) >= dashDistance) {
        dashing_ = false;
        return;
    }
    // Taken anew each frame, so the dash follows a moving target.
    glm::vec3 to = target->GetTransform().Position() - t.Position();
    float d = glm::length(to);
    float step = dashSpeed * engine::Time::DeltaTime();
    // Landing exactly on the target avoids jumping past it, and also catches a distance of zero,
    // which would make the division below invalid.
    if (d <= step) {
        t.SetPosition(target->GetTransform().Position());
        dashing_ = false;
        return;
    }
    t.SetPosition(t.Position() + to / d * step);
}

void RegisterEnemyMoversTypes() {
    using engine::TypeBuilder;
    TypeBuilder<HotAirBalloonBird>("HotAirBalloonBird")
        .Field("flySpeed", &HotAirBalloonBird::flySpeed)
        .Field("throwable", &HotAirBalloonBird::throwable)
        .Field("rigidbody", &HotAirBalloonBird::rigidbody)
        .Field("animator", &HotAirBalloonBird::animator)
        .Method("SetDead", &HotAirBalloonBird::SetDead);
    TypeBuilder<AttachToHand>("AttachToHand")
        .Field("humanoidModel", &AttachToHand::humanoidModel)
        .Field("objectToAttach", &AttachToHand::objectToAttach)
        .Field("attachToLeftHand", &AttachToHand::attachToLeftHand)
        .Field("positionOffset", &AttachToHand::positionOffset)
        .Field("rotationOffset", &AttachToHand::rotationOffset);
    TypeBuilder<AttachToHead>("AttachToHead")
        .Field("humanoidModel", &AttachToHead::humanoidModel)
        .Field("objectToAttach", &AttachToHead::objectToAttach)
        .Field("positionOffset", &AttachToHead::positionOffset)
        .Field("rotationOffset", &AttachToHead::rotationOffset);
    // EnemySpawner also adds this component from code and sets only `speed`; `enemy` is then found
    // by Start.
    TypeBuilder<EnemyMover>("EnemyMover")
        .Field("speed", &EnemyMover::speed)
        .Field("enemy", &EnemyMover::enemy);
    TypeBuilder<DashToPlayer>("DashToPlayer")
        .Field("dashDistance", &DashToPlayer::dashDistance)
        .Field("dashSpeed", &DashToPlayer::dashSpeed)
        .Field("target", &DashToPlayer::target)
        .Method("Dash", &DashToPlayer::Dash)
        .Method("Stop", &DashToPlayer::Stop);
}

}  // namespace game
