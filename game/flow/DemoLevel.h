#pragma once
// DemoLevel: makes a level play itself. It replays a recorded finger track into the pointer state of
// the InputManager (working while real input is off) and, each time the track ends, destroys the
// enemies it spawned, spawns fresh ones from its enemy templates and plays the track again. In
// development mode with `record` set it records a new track from live play instead, and writes it to
// the data folder when the recording ends.

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/flow/InputData.h"
#include "util/ManualCoroutine.h"

namespace engine {
class Camera;
struct Template;
}  // namespace engine

namespace game {

class Enemy;
class InputManager;
class Level;
class Player;

/// What the track says for one playback frame.
struct DemoFrame {
    glm::vec3 pos{0};
    bool pointerDown = false;
    bool justPointerDown = false;
    bool justPointerUp = false;
    /// The track ended and started again in this frame (the enemies are respawned).
    bool restarted = false;
};

/// The playback position in a track, advanced one frame at a time. Separate from the component so
/// the rule can be tested without a scene. Tracks need at least two samples.
class DemoCursor {
  public:
    /// Advances by `step` seconds of track time and returns the frame's pointer state.
    DemoFrame Step(const std::vector<InputData>& inputs, float step);
    int Index() const { return inputIndex_; }
    float Time() const { return time_; }

  private:
    int inputIndex_ = 0;
    float time_ = std::numeric_limits<float>::max();  // the first step restarts
};

/// One recorded sample of live play: the pointer state and the aim target's world position.
InputData SampleLive(float time, const InputManager& input, const Player* player);

class DemoLevel : public engine::Typed<DemoLevel, engine::Component> {
  public:
    engine::Ref<Level> level;
    /// Global time scale forced every frame while the demo runs.
    float timeScale = 1;
    /// Playback speed of the track.
    float handTimeScale = 1;
    /// Enemies of the level used as spawn templates; deactivated at start. Each respawn clones them,
    /// in list order, under the level's enemy group at their own local placement.
    std::vector<engine::Ref<Enemy>> enemyTemplates;
    std::vector<InputData> inputs;
    /// Record a new track instead of playing (development mode only).
    bool record = false;
    /// Runtime: enemies spawned by the demo.
    std::vector<engine::Ref<Enemy>> enemies;

    /// Called by Level::Init when the level's root carries the component.
    void Init();
    /// Every frame, from the level's update before the player rig's.
    void ManualUpdate();
    /// Destroys the spawned enemies and restarts playback from the beginning.
    void Reset();
    /// A recording that ends (record switched off, or the level destroyed) is written here.
    std::filesystem::path RecordingFile() const;
    void OnDestroy() override;

    int InputIndex() const { return cursor_.Index(); }
    /// Track time of the current playback position, seconds.
    float PlaybackTime() const { return cursor_.Time(); }
    /// How many times the track started (the first start included).
    int Plays() const { return plays_; }

  private:
    engine::Routine CoPlay();
    engine::Routine CoRecord();
    void Respawn();
    void DestroySpawned();
    void SaveRecording();

    std::optional<util::ManualCoroutine> coPlay_, coRecord_;
    DemoCursor cursor_;
    engine::Ref<engine::Camera> camera_;
    int plays_ = 0;
};

}  // namespace game
