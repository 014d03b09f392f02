/*
 * Runs the four gimmick groups' registration functions, one after another.
 */
#include "game/gimmicks/GimmickTypes.h"

namespace game {

void RegisterGimmickTypes() {
    RegisterExplosionTypes();
    RegisterTriggerTypes();
    RegisterBreakableTypes();
    RegisterMoverTypes();
}

}  // namespace game
