#pragma once
// Level: the root component of a level template. It owns the level's player rig and enemy group,
// asks its completion rule when the level is won, carries the flags by which the driver learns how
// the level ended, forwards the per-frame calls to the player rig, counts kills and runs hit stops.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/LevelServices.h"

namespace game {

class Main;
class Player;
class EnemyParent;
class CompleteRule;
class DemoLevel;
class EffectManager;
class InputManager;

class Level : public engine::Typed<Level, LevelServices> {
  public:
    engine::Ref<Player> player;
    engine::Ref<EnemyParent> enemyParent;
    /// The level's screen-effect volume (any component), switched by SetVolume.
    engine::Ref<engine::Component> volume;
    engine::Ref<CompleteRule> completeRule;
    /// The music loop this level plays (resource path); empty plays the game's default loop.
    std::string music;

    /// Raised after every counted kill.
    engine::Event<> OnIncrementKillCount;

    /// Prepares the level; called once by the driver right after the level is obtained.
    void Init(Main& main);
    /// The play routine: ends one step after the level is completed, dead or to be retried. When the
    /// rule is met it completes the level once the player's move has played out (a thrown body has
    /// landed, the last kill's slow motion is over), within `kMaxEndWait` scaled seconds.
    engine::Routine CoLevel();

    /// Longest wait between the rule's verdict and the level's end, scaled seconds.
    static constexpr float kMaxEndWait = 4;
    /// The last kill's slow motion: time scale, real seconds held, real seconds back to full speed.
    static constexpr float kLastKillTimeScale = 0.25f;
    static constexpr float kLastKillHold = 0.4f;
    static constexpr float kLastKillEaseOut = 0.25f;
    /// True while the last kill's slow motion runs.
    bool LastKillSlowMotion() const { return lastKillSlowMotion_; }

    /// Marks the level won.
    void Complete() override { Completed_ = true; }
    /// Marks the level lost or abandoned.
    void Death() { Dead_ = true; }
    /// Counts a kill into the lifetime total (stored with the next save) and raises the kill event.
    void IncrementKillCount() override;
    /// Slow motion (time scale 0.1) for `time` seconds of real time; each hit stop restores full
    /// speed when its own wait ends.
    void HitStop(float time) override;
    void SetVolume(bool active);

    /// The driver's effect pool.
    EffectManager* Effect() const override;
    InputManager* Input() const override;
    void ShakeCamera() override;
    void ShakeForHit(float weight) override;
    void HideFingerHint() override;
    bool Showcase() const override;
    EnemyParent* Enemies() const override { return enemyParent.Get(); }
    bool Completed() const override { return Completed_; }
    bool Dead() const { return Dead_; }
    bool Retry() const { return Retry_; }
    void SetRetry(bool retry) { Retry_ = retry; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    engine::Routine CoHitStop(float time);
    engine::Routine CoLastKillSlowMotion();
    /// The player's move still under way (see Hand::MoveInFlight).
    bool PlayerMoveInFlight();
    /// Subscribes the out-of-world rule (OutOfWorld.h) to the scene's physics world, once.
    void WatchBodiesLeavingTheWorld();

    int leftWorldSubscription_ = 0;

    engine::Ref<Main> main_;
    bool showcase_ = false;  // loaded as a reward showcase: kept after the offer closes
    engine::Ref<DemoLevel> demo_;
    bool Completed_ = false;
    bool Dead_ = false;
    bool Retry_ = false;
    bool lastKillSlowMotion_ = false;
};

}  // namespace game
