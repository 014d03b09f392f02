/*
 * Turns an enemy's death into level actions. The three enemy components poll their enemy every
 * frame and act at most once per arming, by a flag or by disabling themselves. One of them starts
 * the push in GimicEvents, which only sets a flag; the force itself is applied from the physics
 * step.
 */
#include "game/levelscripts/events/GimicEvents.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"

namespace game {

// Looked up anew on each call, so a body assigned or added later is found.
engine::RigidBody* GimicEvents::Body() {
    return rigidBody ? rigidBody.Get() : GetComponent<engine::RigidBody>();
}

void GimicEvents::ObjAddForce() {
    engine::Log::Info("GimicEvents on '" + Object().Path() + "': pushing");
    if (engine::RigidBody* body = Body()) {
        // Or-ing the flag in keeps the constraints the body already has.
        body->SetConstraints(body->Constraints() | engine::RigidbodyConstraints::FreezeRotation);
        body->WakeUp();
    }
    // Set even when no body is found: FixedUpdate() looks again at every step. A second call
    // changes nothing more, since the flag and the constraint are already set.
    pushing_ = true;
}

void GimicEvents::ObjAppear() {
    if (targetObj) targetObj->SetActive(true);
}

void GimicEvents::FixedUpdate() {
    if (!pushing_) return;
    if (engine::RigidBody* body = Body()) body->AddForce(force);
}

void EnemyDeadCarEvent::Update() {
    // An unset enemy triggers nothing here, whereas LumoKillCountEvent counts an empty entry as
    // dead.
    if (done_ || !enemy || !enemy->killed) return;
    done_ = true;
    if (gimicEvents) gimicEvents->ObjAddForce();
}

void EnemyDeadEvent::Update() {
    if (done_ || !enemy || !enemy->killed) return;
    done_ = true;
    if (targetObj) targetObj->SetActive(true);
}

void EnemyDeathEvent::Update() {
    if (!enemy || !(enemy->killed || enemy->isGrabbed())) return;
    // Disabled before the event is raised, so a listener that enables it again has the last word;
    // it then fires again while the enemy is still dead or held.
    SetEnabled(false);
    onDeath.Invoke();
}

void RegisterGimicEventsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<GimicEvents>("GimicEvents")
        .ActsOnlyWhenCalled()
        .Field("force", &GimicEvents::force)
        .Field("rigidBody", &GimicEvents::rigidBody)
        .Field("targetObj", &GimicEvents::targetObj)
        .Method("ObjAddForce", &GimicEvents::ObjAddForce)
        .Method("ObjAppear", &GimicEvents::ObjAppear);
    TypeBuilder<EnemyDeadCarEvent>("EnemyDeadCarEvent")
        .Field("enemy", &EnemyDeadCarEvent::enemy)
        .Field("gimicEvents", &EnemyDeadCarEvent::gimicEvents);
    TypeBuilder<EnemyDeadEvent>("EnemyDeadEvent")
        .Field("enemy", &EnemyDeadEvent::enemy)
        .Field("targetObj", &EnemyDeadEvent::targetObj);
    TypeBuilder<EnemyDeathEvent>("EnemyDeathEvent")
        .Field("enemy", &EnemyDeathEvent::enemy)
        .Field("onDeath", &EnemyDeathEvent::onDeath);
}

}  // namespace game
