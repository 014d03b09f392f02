#pragma once
// InputRecorder: records the finger track of one level as it is played, in the form DemoLevel
// replays: from the first press on, one sample a frame of the pointer state and the aim target. The
// track of the first level played with a press is kept; a later level does not overwrite it.

#include <filesystem>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/InputData.h"

namespace game {

class Level;

class InputRecorder : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override { return nullptr; }

    /// The samples recorded so far.
    const std::vector<InputData>& Track() const { return track_; }
    /// The level left after recording began: the track is complete.
    bool Finished() const { return finished_; }
    /// Writes the track as JSON; false, with an error log naming the file, when it cannot be written.
    [[nodiscard]] bool Save(const std::filesystem::path& file) const;

    /// After the frame's updates, so each sample pairs the pointer with the aim it produced.
    void LateUpdate() override;

  private:
    std::vector<InputData> track_;
    engine::Ref<Level> level_;
    bool started_ = false, finished_ = false;
    float time_ = 0;
};

}  // namespace game
