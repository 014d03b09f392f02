#pragma once
// GameRun: what the executable adds to the main scene for a run: the level lines it prints, the stop
// after --levels cycles, and the autoplay bot.

#include <memory>

#include "app/Options.h"

namespace engine {
class Scene;
}

namespace app {

/// Registers the kit's and the game's component types (after the engine's).
void RegisterGameTypes();

class GameRun {
  public:
    /// Hooks into the scene's game driver (when there is one) and adds the bot for --autoplay.
    GameRun(engine::Scene& scene, const Options& options);
    ~GameRun();
    /// True once --levels cycles have finished or the driver stopped for good.
    bool Finished() const;
    int CyclesFinished() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace app
