/*
 * Checks its target after each update and, once that enemy is killed, starts all its move tweens
 * in one pass.
 */
#include "game/enemies/DeadListener.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

void DeadListener::LateUpdate() {
    if (!_target || !_target->killed) return;
    // Switching itself off makes this a one-time trigger; otherwise every later frame would start
    // the tweens again.
    SetEnabled(false);
    auto* body = GetComponent<engine::RigidBody>();
    for (const MoveSetting& m : _moveSettings) {
        engine::Tween t = engine::Tweens::Move(GetTransform(), m._position, m._duration)
                              .SetEase(m._ease)
                              .SetDelay(m._delay)
                              .SetRelative(m._isRelative);
        if (body) {
            body->SetKinematic(true);
            // The callback holds a Ref because the body may be destroyed before the tween ends.
            engine::Ref<engine::RigidBody> ref(body);
            t.OnComplete([ref] {
                if (ref) ref->SetKinematic(false);
            });
        }
    }
}

}  // namespace game
