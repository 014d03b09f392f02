#pragma once
// GameRun: the game's part of the executable: runs the loaded main scene on a window (offscreen with
// --headless), printing one line per finished level cycle:
//   level <n> <completed|failed|retry|showcase> kills=<k> t=<s>
// With --levels N the run ends after N cycles; it fails when the frames run out first.

#include "app/Options.h"

namespace engine {
class Scene;
}

namespace app {

/// Runs `scene` (already built from Scenes/Main) to the end the options ask for. Returns the exit code:
/// 0, or 1 when the screenshot could not be written, or 3 when --levels cycles did not all finish.
int RunGame(engine::Scene& scene, const Options& options);

}  // namespace app
