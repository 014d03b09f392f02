/*
 * Four independent components that each make one small change to a body, an animator or an enemy.
 * The first three act on a reference set in the level and fall back to the component on their own
 * object, doing nothing when neither exists. The last one polls its enemy and starts delayed
 * shifts once it is killed.
 */
#include "game/levelscripts/motion/BodyTweaks.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"

namespace game {

void ConstraintsUnlocker::UnlockConstraints() {
    engine::RigidBody* b = body ? body.Get() : GetComponent<engine::RigidBody>();
    if (b) b->SetConstraints(engine::RigidbodyConstraints::None);
}

void LumoGravityEnableEvent::SetGravityEnable() {
    engine::RigidBody* b = rb ? rb.Get() : GetComponent<engine::RigidBody>();
    if (!b) return;
    b->SetUseGravity(true);
    // A sleeping body is not simulated, so without the wake it could hang in place with gravity
    // already on.
    b->WakeUp();
}

void AnimatorSpeedSetter::Start() {
    engine::Animator* a = animator ? animator.Get() : GetComponent<engine::Animator>();
    if (!a) return;
    // Bounds given the wrong way round still mean the range between them.
    a->speed = engine::Random::Range(std::min(_minSpeed, _maxSpeed), std::max(_minSpeed, _maxSpeed));
}

void GoodByeDeathPerson::Update() {
    // Runs again each frame after the kill, so the shifts overlap: from half a second on, about
    // one unit is added per frame, or some 60 units a second at 60 frames.
    if (enemy && enemy->killed) StartCoroutine(CoShift());
}

engine::Routine GoodByeDeathPerson::CoShift() {
    co_yield engine::WaitForSeconds{kDelay};
    // The enemy may have been destroyed during the wait.
    if (!enemy) co_return;
    engine::Transform& t = enemy->GetTransform();
    t.SetPosition(t.Position() + glm::vec3(kShift, 0, 0));
}

void RegisterBodyTweaksTypes() {
    using engine::TypeBuilder;
    TypeBuilder<ConstraintsUnlocker>("ConstraintsUnlocker")
        .Field("body", &ConstraintsUnlocker::body)
        .Method("UnlockConstraints", &ConstraintsUnlocker::UnlockConstraints);
    TypeBuilder<LumoGravityEnableEvent>("LumoGravityEnableEvent")
        .Field("rb", &LumoGravityEnableEvent::rb)
        .Method("SetGravityEnable", &LumoGravityEnableEvent::SetGravityEnable);
    TypeBuilder<AnimatorSpeedSetter>("AnimatorSpeedSetter")
        .Field("animator", &AnimatorSpeedSetter::animator)
        .Field("_minSpeed", &AnimatorSpeedSetter::_minSpeed)
        .Field("_maxSpeed", &AnimatorSpeedSetter::_maxSpeed);
    TypeBuilder<GoodByeDeathPerson>("GoodByeDeathPerson").Field("enemy", &GoodByeDeathPerson::enemy);
}

}  // namespace game
