#pragma once
// Fight: two enemies brawling in a dust cloud. The cloud's particles go off one after another with a
// shake each; then both fighters walk into view. When one of them dies, the other looks up.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/GimmickContracts.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Enemy;

/// Starts `tween` when it is a step tween (IStepTween); returns false, with a warning naming the
/// component (once per process), when it is something else. Null starts nothing and returns false.
bool StartStepTween(engine::Component* tween);
/// Starts every step tween on `object` whose motion is `motion`; returns how many.
int StartStepTweens(engine::SceneObject& object, TweenMotion motion);

class Fight : public engine::Typed<Fight, engine::Component> {
  public:
    /// A shake tween (a step tween component; it is started with each puff).
    engine::Ref<engine::Component> _simpleShake;
    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    /// Seconds before each puff.
    float particleSetInterval = 0.4f;
    /// Seconds each puff stays on.
    float particleUnsetDuration = 0.6f;
    engine::Ref<Enemy> leftEnemy, rightEnemy;
    engine::Ref<engine::SceneObject> leftEnemyPos, rightEnemyPos;
    float delayEnemiesIntoCameraDuration = 0;
    float moveEnemiesIntoCameraDuration = 1;
    /// The next puff. Run time.
    int index = 0;
    std::vector<engine::Ref<Enemy>> _enemies;

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Routine CoPuffs();
    engine::Routine CoUnset(engine::Ref<engine::SceneObject> particle);
    void MoveIntoView(Enemy& enemy, engine::SceneObject& to);
};

}  // namespace game
