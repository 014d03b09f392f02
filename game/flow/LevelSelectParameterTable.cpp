#include "game/flow/LevelSelectParameterTable.h"

#include "engine/core/TypeInfo.h"

namespace game {}  // namespace game
