/*
 * Runs a blast on two independent coroutines: one ends its effect, the other destroys the object
 * later. Until the first finishes, trigger reports push bodies and set off explosives through
 * Affect. The camera shakes when the effect ends, not when it starts.
 */
#include "game/gimmicks/explosions/Explosion.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/core/IThrowableObject.h"
#include "game/core/LevelReport.h"
#include "game/core/LevelServices.h"
#include "game/gimmicks/explosions/Explosive.h"

namespace game {

// The vector points towards the blast, hence the minus sign: blast at the origin, body at (0, 0,
// 4) and force 50 give (0, 0, 50). Distance does not weaken the push.
glm::vec3 Explosion::PushImpulse(glm::vec3 blastPosition, glm::vec3 bodyPosition, float force) {
    return SafeNormalize(blastPosition - bodyPosition) * -force;
}

void Explosion::Start() {
    LevelRecord::Current().Act(*this, Acted::Event);
    StartCoroutine(CoLifetime());
    StartCoroutine(CoBlast());
}

engine::Routine Explosion::CoLifetime() {
    co_yield engine::WaitForSeconds{kLifetime};
    engine::Destroy(&Object());
}

engine::Routine Explosion::CoBlast() {
    if (isDelayExplosion)
        co_yield engine::WaitForSeconds{kDelay};
    else
        co_yield engine::WaitForFixedUpdate{};
    // The flag stops Affect even when no collider is assigned to switch off.
    acting_ = false;
    if (collider) collider->SetEnabled(false);
    if (LevelServices* level = FindLevelServices(*this)) level->ShakeCamera();
}

// The first report of a body is an enter, later ones are stays: both mean "inside this step", so a
// one-step blast pushes too.
void Explosion::OnTriggerEnter(engine::Collider& other) { Affect(other); }
void Explosion::OnTriggerStay(engine::Collider& other) { Affect(other); }

void Explosion::Affect(engine::Collider& other) {
    if (!acting_) return;
    if (engine::RigidBody* rb = other.AttachedRigidbody())
        rb->AddForce(PushImpulse(GetTransform().Position(), rb->Position(), force),
                     engine::ForceMode::Impulse);
    if (auto* explosive = other.Object().GetComponent<Explosive>()) explosive->Explosion();
}

}  // namespace game
