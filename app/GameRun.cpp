/*
 * Wires the options into the loaded scene, runs its frames and turns the result into an exit code.
 * Cycle results arrive through Main's OnCycleEnded: one listener counts and prints them, another
 * passes them to the report writer when a report was asked for. The count sits in a shared static
 * state, where the stop test handed to the frame loop reads it. Listeners and helper objects are
 * set up before the first frame; the input recording and an unfinished report line are written
 * after the last one, before the exit code is settled.
 */
#include "app/GameRun.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/LevelReportWriter.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/Window.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/InputRecorder.h"
#include "game/flow/Main.h"
#include "game/player/Player.h"
#include "kit/LocalAdMediation.h"
#include "kit/SystemService.h"
#include "tools/AutoplayBot.h"
#include "tools/Cursor.h"
#include "tools/ToolTypes.h"

namespace app {

namespace {

// Frames allowed per requested cycle when --frames is not given: a minute at 60 frames a second.
constexpr int64_t kFramesPerCycle = 3600;

// Level 3 completed with 4 kills in 12.5 s reads "level 3 completed kills=4 t=12.50"; snprintf
// cuts an overlong number to the buffer instead of writing past it.
std::string CycleLine(const game::CycleResult& r) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", r.seconds);
    return "level " + std::to_string(r.level) + " " + game::CycleOutcomeName(r.outcome) +
           " kills=" + std::to_string(r.kills) + " t=" + seconds;
}

// What the stop test and the cycle listener read while the frames run. The browser's frame loop leaves
// RunGame's stack behind (the next frames reuse it), so nothing the frames touch may live there.
struct RunState {
    int cycles = 0;
    // Empty means no cycle limit: the run then ends by the frame cap, the frame loop itself or
    // Main stopping.
    std::optional<int> levels;
    game::Main* main = nullptr;
    LevelReportWriter* report = nullptr;
};

RunState& State() {
    // Static storage outlives RunGame's stack, and lambdas without captures can reach it by
    // calling State().
    static RunState state;
    return state;
}

}  // namespace

int RunGame(engine::Scene& scene, const Options& options) {
    kit::AdsMode ads;
    // `ads` has no initial value, so it is used only after ParseMode has accepted the text.
    if (!options.ads.empty() && kit::LocalAdMediation::ParseMode(options.ads, ads))
        kit::LocalAdMediation::SetDefaultMode(ads);

    for (const auto& [test, group] : options.abGroups) kit::SystemService::ForcedTestGroups()[test] = group;
    game::Main::startLevelName = options.startLevel;

    RunState& state = State();
    // A fresh state sets the count to 0 and, as `report` is not listed, that pointer to null.
    state = RunState{0, options.levels, scene.FindObjectOfType<game::Main>(true)};
    game::Main* main = state.main;
    if (main) {
        main->OnCycleEnded.Add([](const game::CycleResult& r) {
            ++State().cycles;
            engine::Log::Report(CycleLine(r));
        });
        if (!options.levelReport.empty()) {
            state.report = &scene.GetSystem<LevelReportWriter>();
            state.report->Start(options.levelReport, *main, options.autoplay);
            // Added after `state.report` is set, so the listener can use the pointer without
            // testing it.
            main->OnCycleEnded.Add([](const game::CycleResult& r) { State().report->CycleEnded(r); });
        }
    } else if (options.levels) {
        engine::Log::Error("fistful: --levels needs the game driver (Main) in Scenes/Main");
        // Without Main no cycle would ever be counted, so the run fails here instead of using up
        // its frames. Without --levels a scene that has no Main still runs.
        return 3;
    }
    if (options.autoplay) {
        auto* bot = scene.CreateObject("AutoplayBot")->AddComponent<tools::AutoplayBot>();
        if (options.botSkill) bot->skill = tools::BotSkill::FromLevel(*options.botSkill);
    }
    if (options.cursor) scene.CreateObject("Cursor")->AddComponent<tools::Cinema::Cursor>();
    if (options.connectionWindow) {
        if (auto* service = scene.FindObjectOfType<kit::SystemService>(true))
            service->InitNoConnectionWindow(*options.connectionWindow);
        else
            engine::Log::Error("fistful: --connection-window needs the kit's SystemService in Scenes/Main");
    }
    game::InputRecorder* recorder = nullptr;
    if (!options.recordInput.empty())
        recorder = scene.CreateObject("InputRecorder")->AddComponent<game::InputRecorder>();
    // Captures nothing, as the browser's loop may call it after this stack is gone. With --levels
    // 2 it lets the run go on at counts 0 and 1 and stops it at 2.
    auto done = [] {
        const RunState& s = State();
        if (s.levels && s.cycles >= *s.levels) return true;
        return s.main && s.main->Stopped();
    };

    // With --levels 3 and no --frames this is 3 * 3600 = 10800 frames.
    const int frames = FrameCap(options, kFramesPerCycle);
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.headless = options.headless;
    std::string error;
    int code = 0;
    if (auto window = engine::Window::Create(windowOptions, &error)) {
        engine::FrameLoopOptions loop;
        loop.frames = frames;
        // A windowed run without --dt passes 0 here, not the default 1/60 held in `options.dt`.
        loop.fixedDt = options.dtGiven || options.headless ? options.dt : 0;
        loop.screenshot = options.screenshot;
        code = engine::RunFrameLoop(*window, loop, done);
    } else {
        // No display and no offscreen context: the game still runs, unrendered.
        engine::Log::Warning("fistful: no window (" + error + "); running without rendering");
        engine::HeadlessDriver driver(scene, options.dt);
        driver.Run(frames, done);
        engine::App::OnQuit().Invoke();
    }
    // Save is tried whatever `code` holds, but its failure changes only a 0, so an earlier error
    // code is kept.
    if (recorder && !recorder->Save(options.recordInput) && code == 0) code = 1;
    // A level cut off by the frame cap still gets its line (a stall, a level that waits for input).
    if (state.report && !(options.levels && state.cycles >= *options.levels)) state.report->Finish();
    // Tested after the recording and the report are written, so a run that Main stopped still
    // leaves its output behind.
    if (main && main->Stopped()) return 3;
    if (options.levels && state.cycles < *options.levels) {
        engine::Log::Error("fistful: only " + std::to_string(state.cycles) + " of " +
                           std::to_string(*options.levels) + " level cycles finished in " +
                           std::to_string(frames) + " frames");
        return 3;
    }
    return code;
}

}  // namespace app
