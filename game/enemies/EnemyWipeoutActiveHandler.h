#pragma once
// Wipe-out handlers: watch a level's enemy group and act once few enough of its enemies are alive.
// EnemyWipeoutActiveHandler switches on hidden objects (a fresh wave, props); EnemyWipeoutAnimatorHandler
// plays a clip once on its own object's animation state machine.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
struct AnimationClip;
class AnimatorOverrideController;
}  // namespace engine

namespace game {

class EnemyParent;

/// Living enemies of the group: those not killed, inactive ones included.
int LivingEnemyCount(const EnemyParent& group);

/// One object kept hidden until the group is worn down.
struct WaitingEnemy {
    engine::Ref<engine::SceneObject> gameObject;
    /// Switches on once at most this many enemies are alive (0: after the last one died).
    int fireCount = 0;
    /// Seconds (scaled) between the condition being met and the switch-on.
    float delayActive = 0;
};

struct WaitingEnemyCondition {
    WaitingEnemy waiting_enemy;
    bool is_triggered = false;
};

class EnemyWipeoutActiveHandler : public engine::Typed<EnemyWipeoutActiveHandler, engine::Component> {
  public:
    engine::Ref<EnemyParent> enemy_parent;
    std::vector<WaitingEnemy> waitingEnemies;
    /// Built at start, one per waiting entry.
    std::vector<WaitingEnemyCondition> waitingEnemyConditions;

    void Start() override;
    /// Fires at most one met condition per frame, in list order.
    void Update() override;

  private:
    engine::Routine CoActivate(engine::Ref<engine::SceneObject> target, float delay);
};

class EnemyWipeoutAnimatorHandler : public engine::Typed<EnemyWipeoutAnimatorHandler, engine::Component> {
  public:
    engine::Ref<EnemyParent> enemy_parent;
    /// Clip "Animations/" + name ("Animations/Walk" when missing).
    std::string animationName = "Walk";
    float delayAnimation = 0;
    int fireCount = 0;
    bool is_triggered = false;

    void Start() override;
    void Update() override;

  private:
    engine::Routine CoPlay();
    std::shared_ptr<engine::AnimatorOverrideController> overrideAnimationController_;
};

}  // namespace game
