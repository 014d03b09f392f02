/*
 * Mirrors one enemy's pose onto a double, and separately switches a list of ragdoll colliders off
 * and on. Awake pairs the objects of the two hierarchies by name and strips the double's physics;
 * Update then only walks the finished pairs. The pairing happens once, so objects added or renamed
 * later are not picked up.
 */
#include "game/enemies/visuals/EnemyTransformSynchronizer.h"

#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/Enemy.h"

namespace game {

namespace {

/// `root` and its descendants in hierarchy order; `activeOnly` skips inactive subtrees.
void Walk(engine::SceneObject& root, bool activeOnly,
          const std::function<void(engine::SceneObject&)>& visit) {
    // An inactive object ends the walk for its whole subtree, which is why its children need no
    // test of their own.
    if (activeOnly && !root.ActiveInHierarchy()) return;
    visit(root);
    for (auto& child : root.Children()) Walk(*child, activeOnly, visit);
}

template <class T>
void DestroyAll(engine::SceneObject& root) {
    // The true argument takes in inactive children too, so parts switched on later carry no
    // physics either.
    for (T* c : root.GetComponentsInChildren<T>(true)) root.GetScene().Destroy(c);
}

}  // namespace

void EnemyTransformSynchronizer::Awake() {
    targetEnemyChildrenTransforms.clear();
    ownEnemyChildrenTransforms.clear();
    transformsPairs.clear();
    // Only objects active at this moment get a pair; each pair's other half stays empty until the
    // double is walked.
    if (targetEnemy)
        Walk(targetEnemy->Object(), true, [this](engine::SceneObject& o) {
            targetEnemyChildrenTransforms.push_back(&o);
            transformsPairs.push_back({&o, nullptr});
        });
    // Without a double the half-filled pairs remain, and Update skips them.
    if (!ownEnemy) return;
    // Joints first, then bodies, then colliders: nothing of the double may touch the world.
    DestroyAll<engine::Joint>(*ownEnemy);
    DestroyAll<engine::RigidBody>(*ownEnemy);
    DestroyAll<engine::Collider>(*ownEnemy);
    Walk(*ownEnemy, false, [this](engine::SceneObject& o) {
        ownEnemyChildrenTransforms.push_back(&o);
        // The first pair with the same name takes the object, so names must be unique within each
        // hierarchy for every bone to find its partner. Extra objects in the double stay unpaired
        // and keep their own pose.
        for (auto& pair : transformsPairs)
            if (pair.targetEnemyTransform && pair.targetEnemyTransform->Name() == o.Name()) {
                pair.ownEnemyTransform = &o;
                break;
            }
    });
}

void EnemyTransformSynchronizer::Update() {
    for (auto& pair : transformsPairs) {
        if (!pair.targetEnemyTransform || !pair.ownEnemyTransform) continue;
        const engine::Transform& from = pair.targetEnemyTransform->GetTransform();
        engine::Transform& to = pair.ownEnemyTransform->GetTransform();
        // Local values are copied, so the double keeps its own place in the world as long as its
        // root is not itself paired by name.
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
    }
}

void DoNotUseRagdollCollider::Start() { StartCoroutine(CoDisable()); }

engine::Routine DoNotUseRagdollCollider::CoDisable() {
    co_yield engine::WaitForSeconds{1};
    for (auto& part : ragdollParts)
        if (part) part->SetEnabled(false);
}

void DoNotUseRagdollCollider::OnKill() {
    for (auto& part : ragdollParts)
        if (part) part->SetEnabled(true);
}

}  // namespace game
