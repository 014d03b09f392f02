/*
 * Runs one level from Init to its end. Init binds the player rig, the enemies, the completion rule
 * and an optional demo; the driver then steps CoLevel, which polls the rule each frame and ends on
 * the completed, dead or retry flag. Those flags are the only way the level reports how it ended.
 * Hit stops and the last kill's slow motion run as separate coroutines that share the global time
 * scale.
 */
#include "game/flow/Level.h"

#include <optional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/EffectManager.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/CompleteRule.h"
#include "game/flow/DemoLevel.h"
#include "game/flow/EliminateRule.h"
#include "game/flow/Main.h"
#include "game/flow/MainUi.h"
#include "game/flow/OutOfWorld.h"
#include "game/player/Hand.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"

namespace game {

void Level::Init(Main& main) {
    main_ = &main;
    showcase_ = Main::game.rewardData.has_value();
    if (enemyParent) enemyParent->Init(*this);
    if (player) {
        player->Init(*this);
        player->SetHand(Main::user.handName, *this);
    } else {
        // Logged, not fatal: the level goes on without a rig, which is why the methods below test
        // player before each use.
        engine::Log::Error("Level '" + Object().Name() + "' has no player rig; set its \"player\" field");
    }
    // The rule is looked for in order: the assigned field, then a component on this object, then a
    // newly added EliminateRule. From here on completeRule is set.
    if (!completeRule) completeRule = GetComponent<CompleteRule>();
    if (!completeRule) {
        if (engine::App::IsDevelopment())
            engine::Log::Info("Level: the default completion rule is set (every enemy eliminated)");
        completeRule = Object().AddComponent<EliminateRule>();
    }
    completeRule->Init(*this);
    demo_ = GetComponent<DemoLevel>();
    if (demo_) {
        if (!demo_->level) demo_->level = this;
        demo_->Init();
    }
}

engine::Routine Level::CoLevel() {
    // Time of the first positive verdict, empty until then. It is not cleared if the rule later
    // says no, so the wait limit counts from the first verdict.
    std::optional<double> ruleMetAt;
    while (!Dead_ && !Completed_ && !Retry_) {
        if (completeRule && completeRule->IsCompleted()) {
            if (!ruleMetAt) {
                ruleMetAt = engine::Time::Seconds();
                if (dynamic_cast<EliminateRule*>(completeRule.Get())) {
                    StartCoroutine(CoLastKillSlowMotion());
                    ShakeForHit(1.5f);
                }
            }
            // The banner waits for the throw that won the level to land: the player watches it fly.
            bool waiting = PlayerMoveInFlight() || lastKillSlowMotion_;
            // With the rule met at 10.0 s and a body still flying, the level completes when the
            // body lands, or at 14.0 s at the latest.
            if (!waiting || engine::Time::Seconds() - *ruleMetAt >= kMaxEndWait) Complete();
        }
        co_yield nullptr;
    }
    // Won before the wait was over: a death meanwhile (RETRY pressed while the body flew, a fall out of
    // the world) does not take the win away, as a death in the same frame as the win would not.
    if (ruleMetAt && Dead_ && !Retry_) Complete();
}

bool Level::PlayerMoveInFlight() { return player && player->hand && player->hand->MoveInFlight(); }

// Runs on unscaled time, because its own time scale would otherwise stretch it. CoLevel holds the
// win back while lastKillSlowMotion_ is set.
engine::Routine Level::CoLastKillSlowMotion() {
    lastKillSlowMotion_ = true;
    // Set every frame: a hit stop ending meanwhile would put full speed back. A paused game (the hand
    // list open) stays paused.
    double start = engine::Time::UnscaledSeconds();
    for (;;) {
        float t = static_cast<float>(engine::Time::UnscaledSeconds() - start);
        if (t >= kLastKillHold + kLastKillEaseOut) break;
        // k is 0 during the hold, then climbs to 1. At t = 0.525 it is 0.5, which gives a scale of
        // 0.25 + 0.75 * 0.25 = 0.4375; squaring k makes the return start gently.
        float k = t <= kLastKillHold ? 0 : (t - kLastKillHold) / kLastKillEaseOut;
        if (engine::Time::TimeScale() > 0)
            engine::Time::SetTimeScale(kLastKillTimeScale + (1 - kLastKillTimeScale) * k * k);
        co_yield nullptr;
    }
    if (engine::Time::TimeScale() > 0) engine::Time::SetTimeScale(1);
    lastKillSlowMotion_ = false;
}

void Level::Awake() { WatchBodiesLeavingTheWorld(); }

void Level::WatchBodiesLeavingTheWorld() {
    // A subscription id of 0 means none is held; OnDestroy sets it back to 0 after removing the
    // handler.
    if (leftWorldSubscription_) return;
    // The handler holds a Ref and tests it on each call, so it does nothing once the level is
    // gone.
    engine::Ref<Level> self = this;
    leftWorldSubscription_ =
        GetScene().GetSystem<engine::PhysicsWorld>().onBodyLeftWorld.Add([self](engine::RigidBody& body) {
            if (Level* level = self.Get()) ApplyOutOfWorldRule(*level, body);
        });
}

void Level::OnDestroy() {
    if (!leftWorldSubscription_) return;
    if (auto* world = GetScene().FindSystem<engine::PhysicsWorld>())
        world->onBodyLeftWorld.Remove(leftWorldSubscription_);
    leftWorldSubscription_ = 0;
}

void Level::IncrementKillCount() {
    // The showcase plays itself: its kills are the demo's, not the player's.
    if (!showcase_) Main::user.AddKill();
    // Raised for showcase kills too; only the stored total leaves them out.
    OnIncrementKillCount.Invoke();
}

EffectManager* Level::Effect() const { return main_ ? main_->effect.Get() : nullptr; }

InputManager* Level::Input() const { return main_ ? main_->input.Get() : nullptr; }

void Level::ShakeCamera() {
    if (player) player->ShakeCamera();
}

void Level::ShakeForHit(float weight) {
    if (player) player->ShakeCamera(weight);
}

void Level::HideFingerHint() {
    if (main_ && main_->mainUi) main_->mainUi->HideFingerUi();
}

bool Level::Showcase() const { return Main::game.rewardData.has_value(); }

void Level::HitStop(float time) { StartCoroutine(CoHitStop(time)); }

engine::Routine Level::CoHitStop(float time) {
    engine::Time::SetTimeScale(0.1f);
    // Waits in real time: at scale 0.1 a scaled wait would last ten times as long.
    co_yield engine::WaitForSecondsRealtime{time};
    engine::Time::SetTimeScale(1);
}

void Level::SetVolume(bool active) {
    if (volume) volume->SetEnabled(active);
}

void Level::Update() {
    // The demo goes first, so the player rig updates after the demo's step of the same frame.
    if (demo_) demo_->ManualUpdate();
    if (player) player->ManualUpdate();
}

void Level::FixedUpdate() {
    if (player) player->ManualFixedUpdate();
}

void Level::LateUpdate() {
    if (player) player->ManualLateUpdate();
}

}  // namespace game
