#pragma once
// LevelServices: what the running level offers the components inside it (the hand, enemies,
// gimmicks, level scripts) without their knowing the driver: hit stop, the effect pool, the pointer,
// camera shake, the enemy group and kill counting. The level root implements it; components below the
// driver take it at Init or find it with GetComponentInParent<LevelServices>().

#include "engine/core/Component.h"

namespace game {

class EffectManager;
class EnemyParent;
class InputManager;

class LevelServices : public engine::Component {
  public:
    /// Slow motion (time scale 0.1) for `seconds` of real time.
    virtual void HitStop(float seconds) = 0;
    /// The pool of short-lived effects, or null.
    virtual EffectManager* Effect() const = 0;
    /// The pointer of this frame, or null when no driver feeds one.
    virtual InputManager* Input() const = 0;
    /// The standard camera shake.
    virtual void ShakeCamera() = 0;
    /// A camera shake sized to a hit: `weight` 1 is the standard shake, 0.3 a light knock, 2 the heaviest.
    virtual void ShakeForHit(float /*weight*/) { ShakeCamera(); }
    /// Hides the finger hint shown before the first touch.
    virtual void HideFingerHint() = 0;
    /// True while the level on screen only shows off a reward hand.
    virtual bool Showcase() const = 0;
    /// The level's enemy group, or null.
    virtual EnemyParent* Enemies() const = 0;
    /// Counts a kill into the lifetime total and raises the level's kill event.
    virtual void IncrementKillCount() = 0;
    /// Marks the level won (gimmicks that end a level: black holes).
    virtual void Complete() = 0;
    /// True once the level is won.
    virtual bool Completed() const { return false; }
};

}  // namespace game

namespace game {

/// The level `component` sits in, else the scene's running level (for components placed beside it);
/// null when there is none.
LevelServices* FindLevelServices(const engine::Component& component);

}  // namespace game
