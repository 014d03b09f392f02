#pragma once
// Scripts that place or walk objects leave them alone once the hand has taken them or they died.

#include "engine/core/SceneObject.h"
#include "game/core/IThrowableObject.h"
#include "game/enemies/Enemy.h"

namespace game {

/// True once `object`'s enemy is killed or grabbed, or its throwable has left the idle state.
inline bool TakenFromScripts(const engine::SceneObject& object) {
    if (auto* enemy = object.GetComponent<Enemy>()) return enemy->killed || enemy->isGrabbed();
    if (auto* throwable = object.GetComponent<IThrowableObject>())
        return throwable->throwableState() != IThrowableObject::ThrowableState::Idle;
    return false;
}

}  // namespace game
