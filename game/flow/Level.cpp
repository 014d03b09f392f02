#include "game/flow/Level.h"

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
        engine::Log::Error("Level '" + Object().Name() + "' has no player rig; set its \"player\" field");
    }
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
    while (!Dead_ && !Completed_ && !Retry_) {
        if (completeRule && completeRule->IsCompleted()) Complete();
        co_yield nullptr;
    }
}

void Level::Awake() { WatchBodiesLeavingTheWorld(); }

void Level::WatchBodiesLeavingTheWorld() {
    if (leftWorldSubscription_) return;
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
    OnIncrementKillCount.Invoke();
}

EffectManager* Level::Effect() const { return main_ ? main_->effect.Get() : nullptr; }

InputManager* Level::Input() const { return main_ ? main_->input.Get() : nullptr; }

void Level::ShakeCamera() {
    if (player) player->ShakeCamera();
}

void Level::HideFingerHint() {
    if (main_ && main_->mainUi) main_->mainUi->HideFingerUi();
}

bool Level::Showcase() const { return Main::game.rewardData.has_value(); }

void Level::HitStop(float time) { StartCoroutine(CoHitStop(time)); }

engine::Routine Level::CoHitStop(float time) {
    engine::Time::SetTimeScale(0.1f);
    co_yield engine::WaitForSecondsRealtime{time};
    engine::Time::SetTimeScale(1);
}

void Level::SetVolume(bool active) {
    if (volume) volume->SetEnabled(active);
}

void Level::Update() {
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
