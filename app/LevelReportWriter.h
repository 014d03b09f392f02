#pragma once
// LevelReportWriter: the game's side of the level report (--level-report FILE). It appends one JSON
// line per level cycle: the level, its outcome and time, every kill with its cause and credited type,
// the gimmick and level-script types the level carries and how each acted, and the bodies lost off the
// world. scripts/levels.sh runs one level per process and reads these lines.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace game {
class Level;
class Main;
struct CycleResult;
}  // namespace game

namespace app {

class LevelReportWriter : public engine::SceneSystem {
  public:
    explicit LevelReportWriter(engine::Scene& scene) : SceneSystem(scene) {}
    ~LevelReportWriter() override;

    /// Starts watching `main`'s levels; lines go to `path` (appended). `autoplay` is written with
    /// each line.
    void Start(const std::string& path, game::Main& main, bool autoplay);
    /// Writes the line of a finished cycle.
    void CycleEnded(const game::CycleResult& result);
    /// Writes the line of a level still running when the run stops (outcome "unfinished").
    void Finish();

    /// Notices a new level and samples the poses of its mechanics.
    void FrameEnd() override;

  private:
    struct Watched {
        engine::Ref<engine::SceneObject> object;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
    };
    void BeginLevel(game::Level& level);
    void SamplePoses();
    void Write(const std::string& outcome, int number, float seconds, int kills);

    std::string path_;
    engine::Ref<game::Main> main_;
    engine::Ref<game::Level> level_;
    bool autoplay_ = false;
    bool open_ = false;  // a level began and has no line yet
    int frame_ = 0;
    std::map<std::string, int> present_;  // mechanic type → components at the level's start
    std::vector<Watched> watched_;        // objects with mechanics that have not moved yet
};

}  // namespace app
