/*
 * Samples the pointer once a frame into a track that opens with the first press in a level and
 * closes for good as soon as the current level is another one or gone.
 */
#include "game/flow/InputRecorder.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/flow/DemoLevel.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/player/InputManager.h"

namespace game {

void InputRecorder::LateUpdate() {
    if (finished_) return;
    Main* main = Main::instance.Get();
    Level* level = main ? main->level.Get() : nullptr;
    InputManager* input = main ? main->input.Get() : nullptr;
    if (started_ && level != level_.Get()) {
        finished_ = true;
        return;
    }
    if (!level || !input) return;
    if (!started_) {
        if (!input->pointerDown) return;
        started_ = true;
        level_ = level;
        time_ = 0;
    } else {
        // The press itself is stamped 0; later samples add unscaled frame time, so slow motion
        // does not compress the track.
        time_ += engine::Time::UnscaledDeltaTime();
    }
    track_.push_back(SampleLive(time_, *input, level->player.Get()));
}

bool InputRecorder::Save(const std::filesystem::path& file) const {
    return WriteTrack(track_, file, "InputRecorder");
}

}  // namespace game
