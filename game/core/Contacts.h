#pragma once
// Contracts between the things that touch (the hand, enemies) and the gimmicks they touch, so the
// lower folders react to gimmicks without knowing their types.

namespace engine {
struct Collision;
}

namespace game {

/// A component that reacts when the hand's body touches its object.
class IHandContact {
  public:
    virtual ~IHandContact() = default;
    /// Called on the components of the touched collider's object.
    virtual void OnHandContact(const engine::Collision&) {}
    /// True when the hand shatters the touched body's object.
    virtual bool ShattersOnHandContact() const { return false; }
};

/// A blast volume: an enemy whose body enters its trigger dies, pushed by the force.
class IExplosion {
  public:
    virtual ~IExplosion() = default;
    /// Impulse given to each ragdoll part, N·s.
    virtual float ExplosionForce() const = 0;
};

}  // namespace game
