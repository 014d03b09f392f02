/*
 * Makes the effect pool and the physics relay known to templates; the pool's template list is the
 * single field exposed as data.
 */
#include "game/core/CoreTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "game/core/EffectManager.h"
#include "game/core/RigidbodyEvent.h"

namespace game {

void RegisterCoreTypes() {
    using engine::TypeBuilder;
    TypeBuilder<EffectManager>("EffectManager").Field("templates", &EffectManager::templates);
    TypeBuilder<RigidbodyEvent>("RigidbodyEvent");
}

}  // namespace game
