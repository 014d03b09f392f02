#pragma once
// Main: the game driver. At start-up it starts the service kit, creates the process-wide user, master
// and per-run data, picks the level table the A/B test assigns and runs the endless level loop: each
// cycle plays one level to its end, celebrates and advances on completion, may offer a reward hand,
// gives the kit a chance to show an interstitial, and starts again.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/GameData.h"
#include "game/progression/MasterData.h"
#include "game/progression/UserData.h"

namespace engine {
struct TextAsset;
class AudioSource;
}  // namespace engine

namespace kit {
class SystemService;
class CpiTestKit;
}  // namespace kit

namespace game {

class AbTests;
class EffectManager;
class InputManager;
class Level;
class MainUi;
class SceneSetting;
class ScreenFade;
class HandSelectScreen;
class UiButton;

/// How one cycle of the level loop ended (for logs and the headless runner).
enum class CycleOutcome { Completed, Failed, Retry, Showcase };
const char* CycleOutcomeName(CycleOutcome outcome);

struct CycleResult {
    int level = 0;  ///< level number played (the counter at the cycle's start)
    CycleOutcome outcome = CycleOutcome::Retry;
    int kills = 0;      ///< kills counted during the cycle
    float seconds = 0;  ///< scaled seconds from the level's start to the end of its routine
};

/// One step of a level-complete celebration.
struct CelebrationStep {
    enum class Kind { Particle, Banner, Jingle, Wait, WaitRealtime };
    Kind kind;
    float seconds = 0;
    friend bool operator==(const CelebrationStep&, const CelebrationStep&) = default;
};

class Main : public engine::Typed<Main, engine::Component> {
  public:
    Main();
    ~Main() override;

    // Set in the scene.
    engine::Ref<MainUi> mainUi;
    engine::Ref<EffectManager> effect;
    engine::Ref<InputManager> input;
    engine::Ref<kit::CpiTestKit> cpiTestKit;
    engine::Ref<engine::AudioSource> audioSource;  ///< its clip is the level-complete jingle
    engine::Ref<kit::SystemService> systemService;
    engine::Ref<SceneSetting> sceneSetting;
    engine::Ref<UiButton> selectHandButton;
    engine::Ref<HandSelectScreen> selectHandWindow;
    /// Optional: dips the screen between a cleared level and the next.
    engine::Ref<ScreenFade> screenFade;
    std::vector<std::shared_ptr<const engine::TextAsset>> levelTables;  ///< at least one
    /// Demo and test levels: never an A/B group, played only when a run forces its name as the level
    /// table group or starts at one of its levels by name.
    std::shared_ptr<const engine::TextAsset> devLevelTable;

    // Set at run time.
    std::vector<std::string> levelPaths;
    std::unique_ptr<AbTests> abTests;
    std::string levelTableName;
    bool isABSkin = false;
    engine::Ref<Level> level;

    static inline engine::Ref<Main> instance;
    static inline UserData user;
    static inline std::optional<MasterData> master;
    static inline GameData game;
    static constexpr float interstitialInterval = 30.0f;
    /// A level of the table to start from instead of the stored counter (a run's --level); empty: none.
    static inline std::string startLevelName;

    /// Raised at the end of every cycle of the level loop.
    engine::Event<const CycleResult&> OnCycleEnded;

    void Start() override;

    void LevelComplete();
    void LevelReset();
    void ShakeCamera();
    void DebugPrevLevel();
    void DebugNextLevel();
    void DeleteSaveData();

    /// Level table text to resource paths: trimmed, split at line feeds, each entry trimmed and
    /// prefixed with "Levels/" (an empty line gives "Levels/").
    static std::vector<std::string> ParseLevelTable(std::string_view text);
    /// The path of level number `levelNumber` in a table: it repeats after its last line.
    static const std::string& LevelPathFor(const std::vector<std::string>& paths, int levelNumber);
    /// The celebration played for `version` of the level-complete test.
    static std::vector<CelebrationStep> CelebrationSteps(int version, bool interstitialReady,
                                                         float interstitialTimer);
    /// How a finished level routine ends the cycle: completed wins over dead; neither is a retry (or
    /// the showcase of a reward offer).
    static CycleOutcome OutcomeOf(bool completed, bool dead, bool showcase);
    /// The assigned level table: "LevelTables/" + name when it loads, else the first of `candidates`.
    static std::shared_ptr<const engine::TextAsset> ChooseLevelTable(
        const std::string& name, const std::vector<std::shared_ptr<const engine::TextAsset>>& candidates);
    /// The hand offered after a cleared level, or none: the lowest `adLevel` below the new counter
    /// among hands neither owned nor skipped.
    static const HandMaster* RewardCandidate(const MasterData& master, const UserData& user);

    /// True once the loop has stopped because no level of the table could be loaded.
    bool Stopped() const { return stopped_; }

  private:
    void StartUp();
    engine::Routine CoGameLoop();
    engine::Routine CoLevel();
    /// Starts the background loop unless a track is playing (at start-up and at every level).
    void PlayMusicIfSilent();
    /// Plays `path` (a level's loop; empty: the default) unless it already plays; fades across.
    void PlayLevelMusic(const std::string& path);
    engine::Routine CoRewardLevel();
    engine::Routine CoCelebrate();
    bool LoadLevel();
    /// The error line for a table entry that gave no level, saying why.
    std::string SkippedLevelLine(const std::string& path, bool templateLoaded, bool instantiated) const;
    void CheckLevelPaths() const;
    void DebugGetAllSkin();

    bool stopped_ = false;
    int cycleKills_ = 0;
    std::string musicPath_ = "Sounds/Music";  // the loop the current level asked for
};

}  // namespace game
