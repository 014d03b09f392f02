/*
 * Plays a finger track into the InputManager's pointer state, or fills the same `inputs` list from
 * live play. Init comes first; ManualUpdate then advances one of two coroutines a frame, CoPlay or
 * CoRecord, and drops the other when `record` changes. CoPlay takes its frames from DemoCursor,
 * whose restart flag makes it respawn the enemies before it writes the pointer. When a recording
 * ends, SaveRecording writes the list to disk and playback goes on with the new track.
 */
#include "game/flow/DemoLevel.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Input.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"

namespace game {

// --- playback rule -------------------------------------------------------------------------------

DemoFrame DemoCursor::Step(const std::vector<InputData>& inputs, float step) {
    DemoFrame frame;
    const int n = static_cast<int>(inputs.size());
    // Playback blends between two samples; a shorter track gives an idle frame that never asks for
    // a respawn.
    if (n < 2) return frame;
    time_ += step;
    enum class Edge { None, Press, Release } edge = Edge::None;
    for (bool restarted = false;;) {
        // Stop at every edge, so a press or release between two frames is never skipped.
        edge = Edge::None;
        for (int i = inputIndex_; i < n - 2; ++i) {
            // Before sample 0 the pointer counts as up, so a track of three or more samples that
            // begins with the pointer down reports a press on each restart.
            bool down = inputs[i].pointerDown, before = i > 0 && inputs[i - 1].pointerDown;
            if (down && !before) edge = Edge::Press;
            if (!down && before) edge = Edge::Release;
            if (edge != Edge::None || inputs[i].time >= time_) {
                inputIndex_ = i;
                break;
            }
        }
        // At most one restart per call: a track whose last time is 0 would otherwise loop here for
        // good.
        if (restarted || time_ < inputs[n - 1].time) break;
        // The track ended: start again at its first sample. Playback time starts at 0 like the
        // recording's, so a replay reports each sample in the frame it was recorded in.
        inputIndex_ = 0;
        time_ = 0;
        restarted = frame.restarted = true;
    }
    const int i = inputIndex_;
    const InputData& a = inputs[i];
    const InputData& b = inputs[i + 1];
    float span = b.time - a.time;
    // With a.time 1.0, b.time 1.5 and time_ 1.2, u is 0.4. The clamp holds a.pos while time_ is
    // still short of a, and two samples with equal times skip the division by zero.
    float u = span > 0 ? std::clamp((time_ - a.time) / span, 0.0f, 1.0f) : 0.0f;
    frame.pos = a.pos + u * (b.pos - a.pos);
    frame.pointerDown = a.pointerDown;
    frame.justPointerDown = edge == Edge::Press;
    frame.justPointerUp = edge == Edge::Release;
    // The next scan starts one sample on, so an edge is not reported twice; the cap of n - 2 keeps
    // inputs[i + 1] valid.
    inputIndex_ = std::max(0, std::min(i + 1, n - 2));
    return frame;
}

InputData SampleLive(float time, const InputManager& input, const Player* player) {
    InputData sample;
    sample.time = time;
    sample.pointerDown = input.pointerDown;
    if (player && player->Target()) sample.pos = player->Target()->GetTransform().Position();
    return sample;
}

// --- component -----------------------------------------------------------------------------------

void DemoLevel::Init() {
    if (!engine::App::IsDevelopment()) record = false;
    for (auto& enemy : enemyTemplates)
        if (enemy) enemy->Object().SetActive(false);
    if (inputs.size() < 2 && !record)
        engine::Log::Error("DemoLevel '" + Object().Name() + "': the track has " +
                           std::to_string(inputs.size()) +
                           " samples; it needs at least two to play. Record one with --record-input");
    coPlay_.emplace(CoPlay());
}

void DemoLevel::ManualUpdate() {
    engine::Time::SetTimeScale(timeScale);
    if (record) {
        if (!coRecord_) {
            coPlay_.reset();
            coRecord_.emplace(CoRecord());
        }
        coRecord_->MoveNext();
    } else {
        // Save before coRecord_ is reset, because SaveRecording does nothing without it. The new
        // CoPlay then starts the recorded track from its beginning.
        if (coRecord_) SaveRecording();
        if (!coPlay_) coPlay_.emplace(CoPlay());
        coRecord_.reset();
        coPlay_->MoveNext();
    }
}

std::filesystem::path DemoLevel::RecordingFile() const {
    std::string name = level ? level->Object().Name() : Object().Name();
    // The suffix is 7 characters long: "Arena(Clone)" gives DemoTrack-Arena.json.
    if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
    return engine::App::DataDirectory() / ("DemoTrack-" + name + ".json");
}

void DemoLevel::SaveRecording() {
    // coRecord_ tells a recording from playback; without this test, destroying a level that only
    // played would write its own track out.
    if (!coRecord_ || inputs.empty()) return;
    if (WriteTrack(inputs, RecordingFile(), "DemoLevel"))
        engine::Log::Info("DemoLevel: copy it to tools/content/tracks/ to make it the level's track");
}

void DemoLevel::OnDestroy() { SaveRecording(); }

void DemoLevel::Reset() {
    DestroySpawned();
    // A fresh cursor lies past the end of the track, so the next step restarts it and respawns the
    // enemies.
    cursor_ = DemoCursor{};
    coPlay_.emplace(CoPlay());
}

void DemoLevel::DestroySpawned() {
    for (auto& enemy : enemies)
        if (enemy) engine::Destroy(&enemy->Object());
    enemies.clear();
}

void DemoLevel::Respawn() {
    if (engine::App::IsDevelopment()) engine::Log::Info("Reset");
    DestroySpawned();
    ++plays_;
    if (!level || !level->enemyParent) return;
    EnemyParent& group = *level->enemyParent;
    for (auto& model : enemyTemplates) {
        if (!model) continue;
        engine::SceneObject* o = engine::Templates::Instantiate(model->Object(), &group.GetTransform());
        Enemy* enemy = o ? o->GetComponent<Enemy>() : nullptr;
        if (!enemy) {
            // A clone without an Enemy is destroyed, or it would stay in the group with nothing
            // tracking it.
            if (o) engine::Destroy(o);
            continue;
        }
        o->SetActive(true);
        enemy->Init(*level, group);
        enemies.push_back(enemy);
    }
}

engine::Routine DemoLevel::CoPlay() {
    cursor_ = DemoCursor{};
    camera_ = engine::Camera::Main();
    while (true) {
        DemoFrame frame = cursor_.Step(inputs, engine::Time::DeltaTime() * handTimeScale);
        if (frame.restarted) Respawn();
        Main* main = Main::instance.Get();
        InputManager* input = main ? main->input.Get() : nullptr;
        if (input && inputs.size() >= 2) {
            if (camera_) input->pointerDownPos = camera_->WorldToScreenPoint(frame.pos);
            input->pointerDown = frame.pointerDown;
            // Only set here; the input manager clears them after the frame.
            if (frame.justPointerUp) input->justPointerUp = true;
            if (frame.justPointerDown) input->justPointerDown = true;
        }
        co_yield nullptr;
    }
}

engine::Routine DemoLevel::CoRecord() {
    if (!engine::App::IsDevelopment()) co_return;
    Main* main = Main::instance.Get();
    InputManager* input = main ? main->input.Get() : nullptr;
    if (!input) co_return;
    input->inputEnabled = true;
    inputs.clear();
    while (!engine::Input::GetMouseButton(0)) co_yield nullptr;
    float time = 0;
    for (bool first = true;; first = false) {
        // The first sample stays at 0; frame times of 0.02 and 0.03 then give 0, 0.02 and 0.05.
        // The loop has no exit of its own and stops when the coroutine is dropped.
        if (!first) time += engine::Time::UnscaledDeltaTime();
        inputs.push_back(SampleLive(time, *input, level ? level->player.Get() : nullptr));
        co_yield nullptr;
    }
}

}  // namespace game
