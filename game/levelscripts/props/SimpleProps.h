#pragma once
// One-call props that templates bind to events: a bell, eggs and bubbles that break, a coconut that
// falls free, a cockroach, effects spawned at an enemy or a point, a dropped weapon, and a box that
// scatters its children.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class RigidBody;
class Transform;
struct Template;
}  // namespace engine

namespace game {

class Enemy;

/// RingingBell() plays its sound (the AudioSource's clip) once per call.
class RingBell : public engine::Typed<RingBell, engine::Component> {
  public:
    void RingingBell();
};

/// Break(): hides `egg` (this object when unset) and lets its `pieces` fall free (moved to the level
/// root, shown, dynamic with gravity). Only the first call counts.
class Egg : public engine::Typed<Egg, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> egg;
    std::vector<engine::Ref<engine::RigidBody>> pieces;
    void Break();

  private:
    bool broken_ = false;
};

/// Break(): hides the object (a popped bubble).
class Puchi : public engine::Typed<Puchi, engine::Component> {
  public:
    void Break();
};

/// Spread(): frees every constraint of its body.
class CocoSpread : public engine::Typed<CocoSpread, engine::Component> {
  public:
    engine::Ref<engine::RigidBody> rb;
    void Spread();
};

/// Death() fires the trigger "dead" on the cockroach's animator; Lost() hides it.
class GokiEvent : public engine::Typed<GokiEvent, engine::Component> {
  public:
    engine::Ref<engine::Animator> animator;
    void Death();
    void Lost();
};

/// CatchBear() creates `effect` at `enemy` (at this object when it has none).
class BearEffect : public engine::Typed<BearEffect, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> effect;
    engine::Ref<Enemy> enemy;
    void CatchBear();
};

/// ToHeven() creates `effect` at `FX_POS` (at this object when unset).
class HevensDoor : public engine::Typed<HevensDoor, engine::Component> {
  public:
    std::shared_ptr<const engine::Template> effect;
    engine::Ref<engine::SceneObject> FX_POS;
    void ToHeven();
};

/// BeginDrop(): `weapon` leaves the hand that holds it (moved under `newParent`, the level root when
/// unset), its colliders are enabled and its body becomes dynamic with gravity.
class Drop : public engine::Typed<Drop, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> weapon;
    engine::Ref<engine::SceneObject> newParent;
    void BeginDrop();
};

/// Execute() moves each child to a random point inside this object's box collider.
class PlaceInBox : public engine::Typed<PlaceInBox, engine::Component> {
  public:
    bool executeOnStart = false;
    void Start() override;
    void Execute();
};

/// The running level's root transform (what a level's spawned objects go under, so they leave with it);
/// the top of `component`'s hierarchy when there is no level.
engine::Transform* LevelRootOf(const engine::Component& component);

/// A spawned effect object at `position` under `parent` (kept with the level, removed with it); null
/// when `effect` is unset.
engine::SceneObject* SpawnEffectAt(const std::shared_ptr<const engine::Template>& effect, glm::vec3 position,
                                   engine::Transform* parent);

}  // namespace game
