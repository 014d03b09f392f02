/*
 * Runs the registration functions of the engine, the kit and the game once per process, behind a
 * static flag.
 */
#include "game/GameTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ServiceTypes.h"
#include "engine/ui/UiSystem.h"
#include "game/core/CoreTypes.h"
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
    // Set before the calls below, so a call made from inside one of them would return at once
    // instead of registering everything again.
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
    // Registration of a new game folder belongs in this group, after the engine and kit types it
    // may build on.
    RegisterCoreTypes();
    RegisterProgressionTypes();
    RegisterPlayerTypes();
    RegisterEnemyTypes();
    RegisterGimmickTypes();
    RegisterLevelScriptTypes();
    RegisterFlowTypes();
    RegisterScreenTypes();
}

}  // namespace game
