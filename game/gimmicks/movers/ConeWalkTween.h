#pragma once
// ConeWalkTween: an enemy that walks from point to point carrying a cone above its head; the cone
// lifts before each walk and settles after it. Knocking the cone off (KillConeTween) or killing the
// enemy stops it all.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class RigidBody;
}  // namespace engine

namespace game {

class Enemy;

class ConeWalkTween : public engine::Typed<ConeWalkTween, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> ConeTransform;
    std::vector<engine::Ref<engine::SceneObject>> movePositionList;
    float moveDuration = 2;
    bool isSetRandom = true;
    float delayDuration = 0;
    engine::Ref<Enemy> _enemy;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::RigidBody> _rigidbody;
    engine::Ref<engine::RigidBody> _coneRigidbody;
    int nowIndex = -1;
    int beforeIndex = 0;
    bool isKilledTween = false;
    bool isConeKilled = false;
    engine::Sequence coneSequence;

    /// The next point: in order after `now` (wrapping), or in random mode a random one other than
    /// `before` (which then takes it). Random mode with fewer than two points goes in order.
    static int NextIndex(int now, int& before, int count, bool random);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    /// Knocks the cone off: stops every tween, pushes the cone away.
    void KillConeTween();

  private:
    engine::Routine CoStart();
    void BuildWalk();
    bool EnemyAlive() const;
    void SetWalk(bool walk);
};

}  // namespace game
