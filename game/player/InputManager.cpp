#include "game/player/InputManager.h"

#include "engine/core/TypeInfo.h"

namespace game {

const engine::TypeInfo* InputManager::Type() const { return engine::TypeOf<InputManager>(); }

}  // namespace game
