/*
 * Drives the game: StartUp settles the A/B groups, the user data and the level table, then starts
 * an endless loop of level cycles. Each CoLevel cycle removes the old level, loads the next, steps
 * its play routine by hand, and turns its flags into an outcome that decides on celebration,
 * progress and advertisement. A cleared level may leave an offer in game.rewardData, which makes
 * the next cycle a showcase. The level number in Main::user is the shared state: loading moves it
 * past entries that cannot be played.
 */
#include "game/flow/Main.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Suggest.h"
#include "engine/core/Time.h"
#include "engine/services/MeshShatter.h"
#include "engine/ui/Button.h"
#include "game/core/AbTests.h"
#include "game/core/EffectManager.h"
#include "game/flow/CompletionCheck.h"
#include "game/flow/Level.h"
#include "game/flow/LevelTable.h"
#include "game/flow/MainUi.h"
#include "game/flow/SceneSetting.h"
#include "game/flow/ScreenFade.h"
#include "game/flow/Screens.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"
#include "game/progression/UiButton.h"
#include "kit/CpiTestKit.h"
#include "kit/LevelComplete.h"
#include "kit/SystemService.h"
#include "kit/sound/SoundManager.h"
#include "util/ManualCoroutine.h"

namespace game {
namespace {

// The dip between a cleared level and the next: the end of the celebration covers, the new level uncovers.
constexpr float kCelebrationFadeSeconds = 0.25f;

/// The table's level names as --level takes them ("Level05" for "Levels/Level05").
std::vector<std::string> LevelNames(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    // A path without a slash is kept whole: rfind gives npos, and npos + 1 wraps to 0.
    for (const std::string& path : paths) names.push_back(path.substr(path.rfind('/') + 1));
    return names;
}

// Null both for a path CheckPath refuses and for a template that does not load; SkippedLevelLine
// tells the cases apart for the log.
std::shared_ptr<const engine::Template> TryLoadTemplate(const std::string& path) {
    if (!engine::Resources::CheckPath(path).empty()) return nullptr;
    return engine::Resources::TryLoad<engine::Template>(path);
}

}  // namespace

const char* CycleOutcomeName(CycleOutcome outcome) {
    switch (outcome) {
        case CycleOutcome::Completed:
            return "completed";
        case CycleOutcome::Failed:
            return "failed";
        case CycleOutcome::Retry:
            return "retry";
        case CycleOutcome::Showcase:
            return "showcase";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new outcome is not handled.
    return "?";
}

namespace {
// The music sits under the effects; the click is a light tick.
constexpr const char* kMusicPath = "Sounds/Music";
constexpr float kMusicVolumeDb = -9;
constexpr float kClickVolumeDb = -6;

// The kit's sound manager names its sounds under its own root ("Sounds"); levels and the game name them
// by resource path. Without this the manager looked for "Sounds/Sounds/Music" and the game was silent.
std::string SoundName(const kit::SoundManager& sound, const std::string& path) {
    std::string root = sound.assetRootPath.empty() ? std::string() : sound.assetRootPath + "/";
    // Strips the root only at the start of the path: with the root "Sounds", "Sounds/Music"
    // becomes "Music", while a path elsewhere passes unchanged.
    return !root.empty() && path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
}
}  // namespace

Main::Main() = default;
// The click hook holds the scene's sound manager, which goes with the scene.
Main::~Main() { engine::Button::OnAnyClick() = nullptr; }

// --- pure rules ----------------------------------------------------------------------------------

std::vector<std::string> Main::ParseLevelTable(std::string_view text) { return game::ParseLevelTable(text); }

const std::string& Main::LevelPathFor(const std::vector<std::string>& paths, int levelNumber) {
    return game::LevelPathFor(paths, levelNumber);
}

// Returns the celebration as data, without touching the scene; CoCelebrate plays the steps in
// order. Version 3 without an interstitial near takes 0.2 + 0.5 = 0.7 seconds of waiting.
std::vector<CelebrationStep> Main::CelebrationSteps(int version, bool interstitialReady,
                                                    float interstitialTimer) {
    using K = CelebrationStep::Kind;
    switch (version) {
        case 0:
            return {{K::Particle}, {K::WaitRealtime, 0.2f}, {K::Banner}, {K::Wait, 0.03f},
                    {K::Jingle},   {K::Wait, 1.15f}};
        case 1:
            return {{K::Jingle}, {K::Wait, 0.5f}};
        case 2:
            return {{K::Banner}, {K::Particle}, {K::Jingle}, {K::Wait, 0.6f}};
        case 3:
            // The full celebration only when an interstitial is about to follow.
            if (interstitialReady && interstitialTimer > 28.62f)
                return {{K::Particle},   {K::Wait, 0.03f}, {K::Banner},
                        {K::Wait, 0.2f}, {K::Jingle},      {K::Wait, 1.15f}};
            return {{K::Wait, 0.2f}, {K::Jingle}, {K::Wait, 0.5f}};
        default:
            // An unknown version has no steps at all, so there is also no last wait in which
            // CoCelebrate would cover the screen.
            return {};
    }
}

CycleOutcome Main::OutcomeOf(bool completed, bool dead, bool showcase) {
    // Completed is tested before dead because both can be set: Level::CoLevel grants the win to a
    // level that died after its rule was met.
    if (completed) return CycleOutcome::Completed;
    if (dead) return CycleOutcome::Failed;
    return showcase ? CycleOutcome::Showcase : CycleOutcome::Retry;
}

std::shared_ptr<const engine::TextAsset> Main::ChooseLevelTable(
    const std::string& name, const std::vector<std::shared_ptr<const engine::TextAsset>>& candidates) {
    std::string path = "LevelTables/" + name;
    std::shared_ptr<const engine::TextAsset> table;
    if (!name.empty() && engine::Resources::CheckPath(path).empty())
        table = engine::Resources::TryLoad<engine::TextAsset>(path);
    // An empty, refused or unloadable name falls back to the first candidate. The result is null
    // when there are no candidates or the first one is unset, so the caller has to test it.
    if (!table && !candidates.empty()) table = candidates[0];
    return table;
}

// Picks the hand to offer next: the lowest adLevel below the user's level among hands neither
// owned nor skipped. At level 6, hands with adLevel 3 and 5 qualify and 3 wins, while one with 6
// has to wait. On a tie the earlier hand in the master list stays. The pointer goes into
// master.hands and is null when nothing qualifies.
const HandMaster* Main::RewardCandidate(const MasterData& master, const UserData& user) {
    const HandMaster* best = nullptr;
    auto has = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const HandMaster& hand : master.hands) {
        if (hand.adLevel == -1 || hand.adLevel >= user.level) continue;
        if (has(user.handNames, hand.name) || has(user.skippedHandNames, hand.name)) continue;
        if (!best || hand.adLevel < best->adLevel) best = &hand;
    }
    return best;
}

// --- start-up ------------------------------------------------------------------------------------

void Main::Start() { StartUp(); }

// The order matters: table names before the test entries, entries before the service starts,
// assigned groups before the table is chosen, and all of it before the loop starts.
void Main::StartUp() {
    abTests = std::make_unique<AbTests>();
    // The tables' names are the groups of the level table test, so they must be listed before
    // CreateEntries reads them.
    for (const auto& table : levelTables)
        if (table) abTests->levelTableNames.push_back(table->name);
    // The development table is no group of the test, so the kit would refuse it as a forced group.
    bool devForced = false;
    auto& forced = kit::SystemService::ForcedTestGroups();
    // The init statement takes the iterator first, so the condition can test it and the body can
    // erase the same entry. devForced remembers the choice for the table selection below.
    if (auto it = forced.find("LevelTable");
        devLevelTable && it != forced.end() && it->second == devLevelTable->name) {
        devForced = true;
        forced.erase(it);
    }
    auto entries = abTests->CreateEntries();
    if (systemService) {
        systemService->ManualStart(cpiTestKit.Get(), entries, nullptr);
        systemService->SetEnableVibration(true);
        // The assigned values exist only once the service has been started. Without a service this
        // call is skipped and the defaults stand.
        abTests->FetchAssigned(systemService->GetAbTestValueList());
    } else {
        engine::Log::Error("Main: no SystemService is set in the scene; A/B groups keep their defaults");
    }
    instance = this;
    // The master data has to exist before Validate, which checks the loaded user against it.
    master.emplace();
    user = UserData::Load();
    user.Validate(*master);
    game = GameData{};
    if (systemService) {
        systemService->SetOnPrevLevelButton([this] { DebugPrevLevel(); });
        systemService->SetOnNextLevelButton([this] { DebugNextLevel(); });
        systemService->LoadRewarded();
        if (kit::SoundManager* sound = systemService->GetSoundManager()) {
            PlayMusicIfSilent();
            // The click's name is worked out once, when the hook is made. The hook keeps a raw
            // pointer to the sound manager, so the destructor has to clear it.
            engine::Button::OnAnyClick() = [sound, click = SoundName(*sound, "Sounds/Click")] {
                sound->PlaySe(click, kClickVolumeDb);
            };
        }
    }

    levelTableName = devForced ? devLevelTable->name : AbTests::LevelTableName;
    std::shared_ptr<const engine::TextAsset> table =
        devForced ? devLevelTable : ChooseLevelTable(levelTableName, levelTables);
    if (table)
        levelPaths = ParseLevelTable(table->text);
    else
        engine::Log::Error("Main: no level table is set in the scene; add one to \"levelTables\"");
    // A start level missing from the chosen table is looked up in the development table, and the
    // whole table is switched only when it is found there. With the development table already
    // forced there is nothing to switch to.
    if (!startLevelName.empty() && devLevelTable && !devForced &&
        std::find(levelPaths.begin(), levelPaths.end(), "Levels/" + startLevelName) == levelPaths.end()) {
        std::vector<std::string> dev = ParseLevelTable(devLevelTable->text);
        if (std::find(dev.begin(), dev.end(), "Levels/" + startLevelName) != dev.end()) {
            engine::Log::Info("Main: '" + startLevelName + "' is a development level; playing the table '" +
                              devLevelTable->name + "'");
            levelTableName = devLevelTable->name;
            levelPaths = std::move(dev);
        }
    }
    if (engine::App::IsDevelopment()) CheckLevelPaths();
    if (!startLevelName.empty()) {
        auto at = std::find(levelPaths.begin(), levelPaths.end(), "Levels/" + startLevelName);
        // The level number is the zero-based position in the table: the third line gives 2. If a
        // path is listed twice, the first line wins.
        if (at != levelPaths.end())
            user.level = static_cast<int>(at - levelPaths.begin());
        else
            engine::Log::Error("Main: the level table '" + levelTableName + "' has no level '" +
                               engine::Resources::Printable(startLevelName) + "'" +
                               engine::DidYouMean(startLevelName, LevelNames(levelPaths)) +
                               "; starting at the stored level");
    }

    // Every group except "v022_Off" turns the skin feature on: the hand button here and the reward
    // offers at the end of CoLevel.
    isABSkin = AbTests::Skin != "v022_Off";
    if (selectHandButton) selectHandButton->Object().SetActive(isABSkin);
    if (effect) {
        effect->Init();
        effect->Reserve("HitEffect_A", 15);
    }
    // Started last, because the first cycle already uses the table, the user data and the effect
    // pool set up above.
    StartCoroutine(CoGameLoop());
}

void Main::CheckLevelPaths() const {
    std::ostringstream lines;
    bool any = false;
    for (size_t i = 0; i < levelPaths.size(); ++i) {
        if (TryLoadTemplate(levelPaths[i]) && engine::Templates::CanInstantiate(levelPaths[i])) continue;
        lines << (any ? "\n" : "") << (i + 1) << " " << engine::Resources::Printable(levelPaths[i]);
        any = true;
    }
    if (any)
        engine::Log::Error("Main: levels of the table that cannot be loaded (line, path):\n" + lines.str());
}

// --- the loop ------------------------------------------------------------------------------------

engine::Routine Main::CoGameLoop() {
    // stopped_ is set by CoLevel when no entry of the table can be loaded; without it the loop
    // would start one failing cycle after another.
    while (!stopped_) {
        co_yield CoLevel();
        if (systemService) systemService->OnLevelLoop();
    }
}

void Main::PlayMusicIfSilent() {
    kit::SoundManager* sound = systemService ? systemService->GetSoundManager() : nullptr;
    // Plays the loop last chosen by PlayLevelMusic; an empty BGM name means that nothing is
    // playing.
    if (sound && sound->BgmName().empty())
        sound->PlayBgm(SoundName(*sound, musicPath_), kMusicVolumeDb, true, 0, 1.0f);
}

// Remembers the loop even when there is no sound manager. Silence starts it at once, another loop
// is crossed over, and the same loop plays on without a restart.
void Main::PlayLevelMusic(const std::string& path) {
    musicPath_ = path.empty() ? kMusicPath : path;
    kit::SoundManager* sound = systemService ? systemService->GetSoundManager() : nullptr;
    if (!sound) return;
    std::string name = SoundName(*sound, musicPath_);
    if (sound->BgmName().empty())
        sound->PlayBgm(name, kMusicVolumeDb, true, 0, 1.0f);
    else if (sound->BgmName() != name)  // a level of another look: cross over to its loop
        sound->PlayBgm(name, kMusicVolumeDb, true, 0.8f, 0.8f, 0.4f);
}

// One full cycle. It ends early when no level loads, when a showcase cannot be set up, or when the
// player changes hands; the last two still raise OnCycleEnded, the first does not.
engine::Routine Main::CoLevel() {
    if (engine::App::IsDevelopment()) engine::Log::Info("[Main.CoLevel] " + std::to_string(user.level));
    if (mainUi) {
        if (auto* banner = mainUi->LevelComplete()) banner->Hide();
        if (mainUi->levelResetButton) mainUi->levelResetButton->SetActive(true);
    }
    if (level) {
        // The old level is switched off before it is destroyed. LoadLevel passes over levels
        // already being destroyed, so this one is not mistaken for a level placed in the scene.
        level->Object().SetActive(false);
        engine::Destroy(&level->Object());
        level = nullptr;
    }

    // An interstitial stops all sound before it shows; the music comes back with the next level.
    PlayMusicIfSilent();

    CycleResult result;
    result.level = user.level;
    cycleKills_ = 0;
    // Read once, because rewardData can be reset while the showcase runs, and the outcome below
    // still has to know what kind of cycle this was.
    bool showcase = game.rewardData.has_value();
    if (showcase) {
        // Returns after the offer has closed. The level is then marked for retry, so its play
        // routine below ends at its first step.
        co_yield CoRewardLevel();
    } else {
        if (mainUi) {
            mainUi->UpdateLevelCount(user.level);
            // Level 0 is played without the header.
            mainUi->EnableHeader(user.level != 0);
        }
        if (!LoadLevel()) {
            stopped_ = true;
            co_return;
        }
        result.level = user.level;  // skipped templates moved the counter on
        PlayLevelMusic(level->music);
        if (mainUi) {
            mainUi->Init();
            mainUi->UpdateKillCount();
            // The handler captures a Ref rather than this, so a kill reported after the UI is gone
            // does nothing.
            engine::Ref<MainUi> ui = mainUi;
            level->OnIncrementKillCount.Add([ui] {
                if (ui) ui->UpdateKillCount();
            });
        }
        // The handler belongs to this level's event, so the next cycle has to subscribe again on
        // its new level.
        level->OnIncrementKillCount.Add([this] { ++cycleKills_; });
        if (systemService) systemService->OnLevelStart(true);
    }
    // Uncovers the screen that CoCelebrate covered during its last wait. It comes after loading,
    // so the swap of levels is not seen.
    if (screenFade) screenFade->FadeIn(kCelebrationFadeSeconds);
    if (!level) {  // the showcase could not be set up; the offer was dropped
        result.outcome = CycleOutcome::Showcase;
        OnCycleEnded.Invoke(result);
        co_return;
    }

    double startSeconds = engine::Time::Seconds();
    // The level's routine is stepped here, once per frame, instead of being awaited. That leaves
    // room between the steps to open the hand window, and while the window is open the routine
    // does not advance.
    util::ManualCoroutine levelRoutine(level->CoLevel());
    while (levelRoutine.MoveNext()) {
        if (selectHandButton && selectHandButton->justClicked && selectHandWindow) {
            std::string remembered = user.handName;
            if (input) input->inputEnabled = false;
            co_yield selectHandWindow->Open();
            if (input) input->inputEnabled = true;
            // The hand's name tells whether the choice changed. Closing the window with the same
            // hand resumes the level where it stood.
            if (user.handName != remembered) {
                // A new hand restarts the same level number: no result, no advertisement.
                result.outcome = CycleOutcome::Retry;
                result.kills = cycleKills_;
                result.seconds = static_cast<float>(engine::Time::Seconds() - startSeconds);
                OnCycleEnded.Invoke(result);
                // Leaves before FailLevel and ClearLevel, so changing hands is neither a loss nor
                // a win; the next cycle builds the level again with the new hand.
                co_return;
            }
        }
        co_yield nullptr;
    }
    result.seconds = static_cast<float>(engine::Time::Seconds() - startSeconds);
    result.kills = cycleKills_;

    result.outcome = OutcomeOf(level->Completed(), level->Dead(), showcase);
    if (result.outcome == CycleOutcome::Failed) {
        user.FailLevel();
        if (systemService) systemService->OnLevelFail(true);
    } else if (result.outcome == CycleOutcome::Completed) {
        co_yield CoCelebrate();
        // Must come before RewardCandidate, which compares each adLevel with the user's level
        // after the clear. result.level keeps the number that was played.
        user.ClearLevel();
        if (systemService) systemService->OnLevelEnd(true);
        if (isABSkin && systemService && systemService->RewardedReady()) {
            // Setting rewardData is what turns the next cycle into a showcase. It needs a rewarded
            // advertisement ready, the skin feature on and a hand still to offer.
            if (const HandMaster* hand = RewardCandidate(*master, user))
                game.rewardData = RewardHandData{*hand, false, true};
        }
    }

    // Reached after a win, a loss, a retry or a showcase alike; a change of hand has already left
    // the routine above.
    if (systemService && !engine::App::IsDevelopment())
        co_yield systemService->CoTryShowInterstitial(interstitialInterval, "");
    engine::MeshShatter::DeactivateAllFragments(GetScene());
    if (systemService && systemService->LastInterstitialShown()) engine::Resources::UnloadUnused();
    // A kill lands three physics steps after its hit, so the last ones of a quick clear are counted
    // during the celebration: they still belong to this level.
    result.kills = cycleKills_;
    OnCycleEnded.Invoke(result);
}

engine::Routine Main::CoCelebrate() {
    bool ready = systemService && systemService->InterstitialReady();
    float timer = systemService ? systemService->InterstitialTimer() : 0;
    // Kept as a local of the coroutine: step refers into this vector across the waits, so the
    // vector must live until the loop ends.
    const std::vector<CelebrationStep> steps = CelebrationSteps(AbTests::LevelCompleteVersion, ready, timer);
    for (const CelebrationStep& step : steps) {
        switch (step.kind) {
            case CelebrationStep::Kind::Particle:
                if (effect && level && level->player)
                    effect->SetWorld("CompleteParticle",
                                     level->player->CameraPosition() + glm::vec3(0, -1.87f, 0));
                break;
            case CelebrationStep::Kind::Banner:
                if (mainUi && mainUi->LevelComplete()) mainUi->LevelComplete()->Show();
                break;
            case CelebrationStep::Kind::Jingle:
                if (audioSource) audioSource->PlayOneShot(audioSource->clip);
                break;
            case CelebrationStep::Kind::Wait:
                // Compares addresses, not values, so only the last element matches even if an
                // earlier wait has the same length.
                if (&step == &steps.back() && screenFade) {
                    // The last wait ends in the cut to the next level: cover the screen during its end.
                    float fade = std::min(kCelebrationFadeSeconds, step.seconds);
                    // The fade is taken out of the wait, not added: a last step of 1.15 s waits
                    // 0.9 s and fades for 0.25 s. For a step shorter than the fade, the minimum
                    // keeps this wait from going negative.
                    co_yield engine::WaitForSeconds{step.seconds - fade};
                    screenFade->FadeOut(fade);
                    co_yield engine::WaitForSeconds{fade};
                } else {
                    co_yield engine::WaitForSeconds{step.seconds};
                }
                break;
            case CelebrationStep::Kind::WaitRealtime:
                // Takes its full time whatever the time scale is, unlike the Wait steps.
                co_yield engine::WaitForSecondsRealtime{step.seconds};
                break;
        }
    }
}

// Explains why LoadLevel passed over an entry. The cases go from the path itself to the built
// object, and the order of the tests counts: an instance implies a loaded template, so
// instantiated is tested first.
std::string Main::SkippedLevelLine(const std::string& path, bool templateLoaded, bool instantiated) const {
    const std::string shown = engine::Resources::Printable(path);
    const std::string table = "LevelTables/" + engine::Resources::Printable(levelTableName);
    // An empty line is a missing level, not a refused one: its path is just the folder.
    std::string refused = path == "Levels/" ? "" : engine::Resources::CheckPath(path);
    if (!refused.empty())
        return "Main: the level table entry '" + shown + "' is refused (" + refused +
               "); it is skipped. Fix the line in " + table;
    if (path == "Levels/") return "Main: an empty line of " + table + " names no level; it is skipped";
    if (instantiated)
        return "Main: the level '" + shown + "' has no Level component on its root; it is skipped";
    if (templateLoaded)
        return "Main: the level '" + shown + "' could not be built (" + engine::Templates::LastError() +
               "); it is skipped";
    // The template did not load although a file for it is found, so the file could not be read;
    // without a file the level does not exist.
    if (engine::Resources::FileOf<engine::Template>(path))
        return "Main: the level '" + shown + "' could not be read (see the error above); it is skipped";
    return "Main: the level '" + shown + "' of " + table + " does not exist (no " + shown +
           ".json under the resource root); it is skipped";
}

bool Main::LoadLevel() {
    // A hit stop or slow motion may have been cut off together with the old level, before it put
    // full speed back.
    engine::Time::SetTimeScale(1);
    if (sceneSetting && sceneSetting->Enabled()) {
        engine::Log::Info("xxx");
        sceneSetting->ChangeColor(user.level);
    }
    // A level placed in the scene takes precedence over the table in every cycle that finds one;
    // the table is then not consulted.
    for (Level* authored : GetScene().FindObjectsOfType<Level>()) {
        if (authored->Object().IsDestroying()) continue;
        engine::Log::Warning("Main: playing the level placed under Main ('" + authored->Object().Name() +
                             "') instead of the table's");
        level = authored;
        level->Init(*this);
        return true;
    }
    // Every path of the table is tried once; when none loads the loop stops instead of spinning.
    int startLevel = user.level;
    // With five lines and number 7, the numbers 7 to 11 are tried, which covers each line once
    // because the table repeats. An empty table still gets one attempt, so it goes through the
    // same error path.
    for (size_t attempt = 0; attempt < std::max<size_t>(levelPaths.size(), 1); ++attempt) {
        const std::string& path = LevelPathFor(levelPaths, user.level);
        engine::SceneObject* instance = nullptr;
        auto tmpl = TryLoadTemplate(path);
        if (tmpl) {
            // An empty answer means every enemy can be reached. The check reads the template, so a
            // refused level is never built.
            if (std::string why = FindUnreachableEnemies(*tmpl->root); !why.empty()) {
                engine::Log::Error("Main: the level '" + engine::Resources::Printable(path) +
                                   "' is refused: " + why + "; it is skipped. Fix its template");
                // Stops at INT_MAX, since adding one there would overflow a signed int.
                if (user.level < INT_MAX) user.level += 1;
                continue;
            }
            instance = engine::Templates::Instantiate(*tmpl, &GetTransform());
        }
        Level* loaded = instance ? instance->GetComponent<Level>() : nullptr;
        if (!loaded) {
            // An object without a Level on its root is removed at once, or it would stay in the
            // scene under Main beside the next level.
            if (instance) engine::Destroy(instance);
            engine::Log::Error(SkippedLevelLine(path, tmpl != nullptr, instance != nullptr));
            if (user.level < INT_MAX) user.level += 1;
            continue;
        }
        level = loaded;
        level->Init(*this);
        return true;
    }
    // Puts the number back, so a table in which nothing loads does not shift the player's
    // progress.
    user.level = startLevel;
    engine::Log::Error("Main: no level of the table '" + levelTableName +
                       "' can be loaded; the level loop stops. Check the paths in LevelTables/" +
                       levelTableName);
    return false;
}

// Builds the showcase level and waits while the offer is open. It has no early return, so input
// and the hand button switched off here are switched on again at the end. On failure level stays
// null, which CoLevel tests.
engine::Routine Main::CoRewardLevel() {
    if (input) input->inputEnabled = false;
    if (selectHandButton) selectHandButton->Object().SetActive(false);
    engine::SceneObject* instance =
        engine::Templates::Instantiate("RewardLevels/RewardLevel", &GetTransform());
    level = instance ? instance->GetComponent<Level>() : nullptr;
    if (!level) {
        engine::Log::Error("Main: 'RewardLevels/RewardLevel' did not load as a level; the offer is dropped");
        if (instance) engine::Destroy(instance);
        // Without this reset the next cycle would be a showcase again and fail the same way.
        game.rewardData.reset();
    } else {
        level->Init(*this);
        if (level->player) {
            // Comes after Init, which put the user's own hand on the rig; the showcase replaces it
            // with the offered one.
            level->player->SetHand(game.rewardData->handMaster.name, *level);
            level->player->TargetEnabled = true;
        }
        engine::Transform* root =
            mainUi && mainUi->windowRoot ? &mainUi->windowRoot->GetTransform() : nullptr;
        engine::SceneObject* window = engine::Templates::Instantiate("Windows/UiRewardHandWindow", root);
        auto* rewardWindow = window ? window->GetComponent<RewardOfferScreen>() : nullptr;
        if (rewardWindow) {
            // The offer waits for the player: lift the cover first, so the showcase plays behind it.
            if (screenFade) screenFade->FadeIn(kCelebrationFadeSeconds);
            co_yield rewardWindow->CoOpen(*level);
        } else {
            if (window) engine::Destroy(window);
            // Without its window the offer cannot be answered, so it is dropped and the next cycle
            // plays a normal level.
            game.rewardData.reset();
        }
        // Set whether or not the window opened: it lets CoLevel's stepping loop end at once
        // instead of playing the showcase on as a level.
        level->SetRetry(true);
    }
    if (selectHandButton) selectHandButton->Object().SetActive(true);
    if (input) input->inputEnabled = true;
}

// --- controls and development operations ---------------------------------------------------------

void Main::LevelComplete() {
    // Only sets the flag; the play routine sees it at its next step, and CoLevel then runs the
    // celebration.
    if (level) level->Complete();
}

void Main::LevelReset() {
    // The reset goes through the loss path, so the cycle normally ends as failed and the same
    // number is loaded again.
    if (level) level->Death();
}

void Main::ShakeCamera() {
    if (level && level->player) level->player->ShakeCamera();
}

void Main::DebugPrevLevel() {
    bool found = false;
    // Goes back past entries that do not load. LoadLevel skips forward, so with entry 4 broken a
    // single step back from 5 would end at 5 again. The search stops at 0, whether or not that
    // entry loads.
    while (!found && user.level >= 1) {
        user.level -= 1;
        found = TryLoadTemplate(LevelPathFor(levelPaths, user.level)) != nullptr;
    }
    user.Save();
    if (level) level->Death();
}

void Main::DebugNextLevel() {
    // One step is enough here, because LoadLevel itself moves forward past entries that cannot be
    // played.
    if (user.level < INT_MAX) user.level += 1;
    user.Save();
    if (level) level->Death();
}

void Main::DeleteSaveData() {
    engine::Preferences::DeleteAll();
    (void)engine::Preferences::Save();  // a failed flush is logged by the store
    user.Delete();
    engine::Log::Info("Main: the save data was deleted");
}

void Main::DebugGetAllSkin() {
    user.handNames.clear();
    for (const HandMaster& hand : master->hands) user.handNames.push_back(hand.name);
    // The skipped list is emptied as well. With every hand owned, RewardCandidate finds nothing
    // more to offer.
    user.skippedHandNames.clear();
    user.Save();
}

}  // namespace game
