#pragma once
// Fight: two enemies brawling in a dust cloud. The cloud's particles go off one after another with a
// shake each; then both fighters walk into view. When one of them dies, the other looks up.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class Enemy;

/// Starts the "StartTween" of a tween component known only by its registered name (the movers live
/// in a higher layer). Returns false when `object` has no such component.
bool StartNamedTween(engine::SceneObject& object, const char* typeName);
bool StartNamedTween(engine::Component* tween);

class Fight : public engine::Typed<Fight, engine::Component> {
  public:
    /// A shake tween component (its "StartTween" runs with each puff).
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
