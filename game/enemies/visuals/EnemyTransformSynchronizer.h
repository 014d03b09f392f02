#pragma once
// EnemyTransformSynchronizer: a visual double of another enemy. Its physics is stripped at creation
// and each frame every bone copies the local pose of the target's bone of the same name.
// DoNotUseRagdollCollider keeps an enemy's ragdoll colliders off (after 1 s) until it is killed.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class Enemy;

class EnemyTransformSynchronizer : public engine::Typed<EnemyTransformSynchronizer, engine::Component> {
  public:
    struct TransformsPair {
        engine::Ref<engine::SceneObject> targetEnemyTransform;
        engine::Ref<engine::SceneObject> ownEnemyTransform;
    };

    /// The enemy whose pose is copied.
    engine::Ref<Enemy> targetEnemy;
    /// The double that receives the pose.
    engine::Ref<engine::SceneObject> ownEnemy;
    // Run time.
    std::vector<engine::Ref<engine::SceneObject>> targetEnemyChildrenTransforms;
    std::vector<engine::Ref<engine::SceneObject>> ownEnemyChildrenTransforms;
    std::vector<TransformsPair> transformsPairs;

    void Awake() override;
    void Update() override;
};

class DoNotUseRagdollCollider : public engine::Typed<DoNotUseRagdollCollider, engine::Component> {
  public:
    std::vector<engine::Ref<engine::Collider>> ragdollParts;

    /// Switches every part's collider back on; bind it to the enemy's kill event.
    void OnKill();

    void Start() override;

  private:
    engine::Routine CoDisable();
};

}  // namespace game
