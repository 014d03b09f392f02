/*
 * Pins a touched enemy to a body: it finds the Enemy above the hit object, freezes its rigid
 * bodies, locks a joint at the contact point and may spawn an effect there. The list of stuck
 * enemies is the guard against handling the same one again. The joint itself is not created here
 * but looked up on the sticking body.
 */
#include "game/enemies/KushizashiSticky.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"

namespace game {

void KushizashiSticky::KushizashiTo(const engine::Collision& collision) {
    if (!rigidbodyToStick) return;
    joint = rigidbodyToStick->Object().GetComponent<engine::ConfigurableJoint>();
    if (!collision.gameObject) return;
    Enemy* enemy = collision.gameObject->GetComponentInParent<Enemy>();
    if (!enemy) return;
    // Several parts of one enemy can report contacts, yet they lead to the same Enemy, so
    // comparing that pointer catches repeats.
    if (std::any_of(stuckEnemies.begin(), stuckEnemies.end(),
                    [&](const auto& e) { return e.Get() == enemy; }))
        return;
    stuckEnemies.push_back(enemy);

    for (engine::RigidBody* rb : enemy->Object().GetComponentsInChildren<engine::RigidBody>(true)) {
        rb->SetUseGravity(false);
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
    auto* enemyBody = enemy->GetComponent<engine::RigidBody>();
    // A collision without contacts falls back to this object's own position, so the anchors and
    // the effect have a point to use.
    glm::vec3 point =
        collision.contactCount() > 0 ? collision.GetContact(0).point : GetTransform().Position();
    // Without a joint or a body on the enemy's own object the weld is skipped, but the enemy stays
    // frozen and recorded.
    if (joint && enemyBody) {
        joint->SetConnectedBody(enemyBody);
        joint->SetAutoConfigureConnectedAnchor(false);
        // Each anchor in its own body's frame, so both meet at the contact point and nothing jumps.
        joint->SetAnchor(rigidbodyToStick->GetTransform().InverseTransformPoint(point));
        joint->SetConnectedAnchor(enemy->GetTransform().InverseTransformPoint(point));
        joint->SetAllMotions(engine::ConfigurableJointMotion::Locked);
    }
    if (effectTemplate) {
        if (engine::SceneObject* fx = engine::Templates::Instantiate(*effectTemplate)) {
            // glm::quat takes w first, so this is the identity rotation.
            fx->GetTransform().SetPositionAndRotation(point, glm::quat(1, 0, 0, 0));
            fx->GetTransform().SetParent(&GetTransform());
        }
    }
}

}  // namespace game
