#include "app/GameRun.h"

#include <cstdio>

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/ServiceTypes.h"
#include "engine/ui/UiSystem.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/Main.h"
#include "game/gimmicks/GimmickTypes.h"
#include "game/player/Player.h"
#include "game/progression/ProgressionTypes.h"
#include "kit/KitTypes.h"
#include "tools/AutoplayBot.h"

namespace app {

void RegisterGameTypes() {
    engine::RegisterAnimTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();
    engine::RegisterServiceTypes();
    kit::RegisterKitTypes();
    game::RegisterFlowTypes();
    game::RegisterProgressionTypes();
    game::RegisterPlayerTypes();
    game::RegisterEnemyTypes();
    game::RegisterGimmickTypes();
}

struct GameRun::State {
    int cycles = 0;
    int wanted = -1;
    engine::Ref<game::Main> main;
};

GameRun::GameRun(engine::Scene& scene, const Options& options) : state_(std::make_shared<State>()) {
    state_->wanted = options.levels ? *options.levels : -1;
    game::Main* main = scene.FindObjectOfType<game::Main>(true);
    if (!main) return;
    state_->main = main;
    std::weak_ptr<State> weak = state_;
    main->OnCycleEnded.Add([weak](const game::CycleResult& r) {
        auto s = weak.lock();
        if (!s) return;
        ++s->cycles;
        std::printf("level %d %s kills=%d t=%.2f\n", r.level, game::CycleOutcomeName(r.outcome), r.kills,
                    r.seconds);
        std::fflush(stdout);
    });
    if (options.autoplay) scene.CreateObject("AutoplayBot")->AddComponent<tools::AutoplayBot>();
}

GameRun::~GameRun() = default;

bool GameRun::Finished() const {
    if (state_->wanted >= 0 && state_->cycles >= state_->wanted) return true;
    return state_->main && state_->main->Stopped();
}

int GameRun::CyclesFinished() const { return state_->cycles; }

}  // namespace app
