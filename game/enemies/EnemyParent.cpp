#include "game/enemies/EnemyParent.h"

#include "engine/assets/Reflection.h"
#include "game/flow/Level.h"

namespace game {

const engine::TypeInfo* EnemyParent::Type() const { return engine::TypeOf<EnemyParent>(); }

void RegisterEnemyTypes() { engine::TypeBuilder<EnemyParent>("EnemyParent"); }

}  // namespace game
