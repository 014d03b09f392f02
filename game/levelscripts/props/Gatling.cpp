/*
 * A hand-held gun that fires while the pointer is down and goes back to its starting place some
 * time after being thrown. Update() follows the state of the ThrowableObject: a new grab runs
 * TakeInHand(), holding aims and shoots, and a throw starts a countdown that ends in
 * ResetToStart(). Awake() must have stored the starting parent and local pose before any of this,
 * as the throw and the reset both rely on it. Bullets and shells are created under the level root,
 * so they do not move with the gun.
 */
#include "game/levelscripts/props/Gatling.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LevelServices.h"
#include "game/levelscripts/props/SimpleProps.h"
#include "game/player/Hand.h"
#include "game/player/InputManager.h"
#include "game/player/ThrowableObject.h"

namespace game {

namespace {
// Frame times summed in float fall just short of round intervals.
constexpr float kClockSlack = 1e-4f;
}  // namespace

ThrowableObject* Gatling::Throwable() const {
    return throwable ? throwable.Get() : GetComponent<ThrowableObject>();
}

void Gatling::Awake() {
    engine::Transform& t = GetTransform();
    // An empty Ref stands for a gun that began without a parent.
    homeParent_ = engine::Ref<engine::SceneObject>(t.Parent() ? &t.Parent()->Object() : nullptr);
    homePosition_ = t.LocalPosition();
    homeRotation_ = t.LocalRotation();
}

void Gatling::TakeInHand() {
    held_ = true;
    // Starting from zero means the first shot comes one full shootInterval after the trigger is
    // held, not at the grab.
    shootTimer_ = 0;
    if (auto* body = GetComponent<engine::RigidBody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        // A frozen body keeps physics from pulling the gun away from the hand it is parented to
        // below.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
    ThrowableObject* self = Throwable();
    for (Hand* hand : GetScene().FindObjectsOfType<Hand>()) {
        // Several hands may exist; only the one that holds this very object becomes the parent.
        if (hand->GrabbedThrowable() != self) continue;
        GetTransform().SetParent(&hand->GetTransform(), true);
        break;
    }
}

void Gatling::Update() {
    ThrowableObject* self = Throwable();
    if (!self) return;
    auto state = self->throwableState();
    if (state == IThrowableObject::ThrowableState::Grabbed) {
        // held_ limits the set-up to the first frame of a grab.
        if (!held_) TakeInHand();
        LevelServices* level = FindLevelServices(*this);
        InputManager* input = level ? level->Input() : nullptr;
        // While the trigger is up nothing aims, turns or counts, and shootTimer_ keeps its partial
        // value for the next press.
        if (!input || !input->pointerDown) return;
        float dt = engine::Time::DeltaTime();
        if (target) GetTransform().LookAt(target->GetTransform().Position());
        // The factor is in turns per second: 2 gives 720 degrees a second, or 14.4 in a 0.02 s
        // frame.
        if (muzzle) muzzle->GetTransform().Rotate({0, 0, 360 * muzzleSpeedFactor * dt});
        shootTimer_ += dt;
        // The loop catches up after a slow frame: an interval of 0.1 and a timer at 0.25 give two
        // shots and leave 0.05. The test for a positive interval is needed because with zero the
        // timer would never shrink and the loop would not end.
        while (shootInterval > 0 && shootTimer_ + kClockSlack >= shootInterval) {
            shootTimer_ -= shootInterval;
            Shoot();
        }
        // Returning here also pauses the reset countdown if the gun is caught again after a throw.
        // The next throw restarts it from zero.
        return;
    }
    if (held_ && state == IThrowableObject::ThrowableState::Thrown) {
        // Out of the hand: fly from where it is, in the level.
        held_ = false;
        thrown_ = true;
        resetTimer_ = 0;
        // The gun goes back under its first parent, so it no longer moves with the hand.
        GetTransform().SetParent(homeParent_ ? &homeParent_->GetTransform() : nullptr, true);
    }
    if (thrown_) {
        resetTimer_ += engine::Time::DeltaTime();
        if (resetTimer_ + kClockSlack >= thrownResetTime) ResetToStart();
    }
}

void Gatling::Shoot() {
    ++shots_;
    engine::Transform* level = LevelRootOf(*this);
    engine::Transform& from = shootPoint ? shootPoint->GetTransform() : GetTransform();
    if (bullet) {
        if (engine::SceneObject* b = engine::Templates::Instantiate(*bullet, level)) {
            b->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
            if (auto* body = b->GetComponent<engine::RigidBody>())
                body->AddForce(from.Forward() * shootSpeed);
        }
    }
    // The bullet and the shell are independent: either template may be unset and the other is
    // still made.
    if (!emptyBullet) return;
    engine::Transform& port = ejectPoint ? ejectPoint->GetTransform() : GetTransform();
    engine::SceneObject* shell = engine::Templates::Instantiate(*emptyBullet, level);
    if (!shell) return;
    // Right plus up points 45 degrees between the two axes. Normalizing makes emptyBulletSpeed the
    // real speed; the bare sum would be about 1.41 times as fast.
    shell->GetTransform().SetPositionAndRotation(port.Position(), port.Rotation());
    if (auto* body = shell->GetComponent<engine::RigidBody>())
        body->SetVelocity(glm::normalize(port.Right() + port.Up()) * emptyBulletSpeed);
    shells_.emplace_back(shell);
    // The oldest shell is at the front. With emptyBulletCount 2 the third shell removes the first.
    // Shells that are already gone are just dropped when they reach the front, and a count of zero
    // or less removes even the new one.
    while (!shells_.empty() &&
           (!shells_.front() || static_cast<int>(shells_.size()) > std::max(emptyBulletCount, 0))) {
        if (shells_.front()) GetScene().Destroy(shells_.front().Get());
        shells_.pop_front();
    }
}

void Gatling::ResetToStart() {
    thrown_ = false;
    engine::Transform& t = GetTransform();
    // The parent comes first, because the stored pose is local to it. If that parent has moved
    // since Awake(), the gun returns to its place on it and not to the old world position.
    t.SetParent(homeParent_ ? &homeParent_->GetTransform() : nullptr, false);
    t.SetLocalPositionAndRotation(homePosition_, homeRotation_);
    if (auto* body = GetComponent<engine::RigidBody>()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        // Without the freeze the gun could drift or fall from its place before the next grab.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
    if (ThrowableObject* self = Throwable()) self->ResetObject();
}

// The stored pose, the timers and the held_ and thrown_ flags are not registered, as Awake() and
// Update() set them during play.
void RegisterGatlingTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Gatling>("Gatling")
        .Field("muzzleSpeedFactor", &Gatling::muzzleSpeedFactor)
        .Field("shootInterval", &Gatling::shootInterval)
        .Field("shootSpeed", &Gatling::shootSpeed)
        .Field("emptyBulletSpeed", &Gatling::emptyBulletSpeed)
        .Field("emptyBulletCount", &Gatling::emptyBulletCount)
        .Field("thrownResetTime", &Gatling::thrownResetTime)
        .Field("throwable", &Gatling::throwable)
        .Field("muzzle", &Gatling::muzzle)
        .Field("shootPoint", &Gatling::shootPoint)
        .Field("ejectPoint", &Gatling::ejectPoint)
        .Field("target", &Gatling::target)
        .Field("bullet", &Gatling::bullet)
        .Field("emptyBullet", &Gatling::emptyBullet);
}

}  // namespace game
