#include "game/player/Hand.h"

#include "engine//core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "game/flow/Level.h"

namespace game {

const engine::TypeInfo* Hand::Type() const { return engine::TypeOf<Hand>(); }

void Hand::Init(Level& level, engine::Transform& playerTrans, float throwForce) {
    level_ = &level;
    playerTrans_ = &playerTrans.Object();
    throwForce_ = throwForce;
}

}  // namespace game
