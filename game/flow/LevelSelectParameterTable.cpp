/*
 * Connects the level list asset to its engine type information.
 */
#include "game/flow/LevelSelectParameterTable.h"

#include "engine/core/TypeInfo.h"

namespace game {

const engine::TypeInfo* LevelSelectParameterTable::Type() const {
    return engine::TypeOf<LevelSelectParameterTable>();
}

}  // namespace game
