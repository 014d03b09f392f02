/*
 * Fills the type registry once per process, the engine's types first, then the kit's, then the
 * game's, and marks the gimmick and level-script types as mechanics by their position in the
 * registry.
 */
#include "game/GameTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ServiceTypes.h"
#include "engine/ui/UiSystem.h"
#include "game/core/CoreTypes.h"
#include "game/core/LevelReport.h"
#include "game/enemies/EnemyTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/gimmicks/GimmickTypes.h"
#include "game/levelscripts/LevelScriptTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/progression/ProgressionTypes.h"
#include "game/screens/ScreenTypes.h"
#include "kit/KitStartup.h"
#include "kit/sound/SoundTypes.h"

namespace game {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    // Set before the calls below, so a nested call returns at once instead of registering twice.
    done = true;
    engine::RegisterAssetTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterAnimTypes();
    engine::RegisterAudioTypes();
    engine::RegisterServiceTypes();
    kit::RegisterKit();
    kit::RegisterKitSoundTypes();
    RegisterCoreTypes();
    RegisterProgressionTypes();
    RegisterPlayerTypes();
    RegisterEnemyTypes();
    // The level report tells mechanics (what a level is built around) from the rest by these two.
    const size_t firstMechanic = engine::TypeRegistry::Instance().All().size();
    RegisterGimmickTypes();
    RegisterLevelScriptTypes();
    // Marks from firstMechanic to the registry's current end, so flow and screen types must
    // register after it: with 120 types before and 30 added, indices 120 to 149 are marked.
    MarkMechanicTypes(firstMechanic);
    RegisterFlowTypes();
    RegisterScreenTypes();
}

}  // namespace game
