#pragma once
// IThrowableObject: the contract of everything the hand can grab and throw (enemies and props).

#include <glm/glm.hpp>

#include "game/core/GameMath.h"

namespace game {

class GrabPoint;

class IThrowableObject {
  public:
    enum class ThrowableType { Ragdoll = 0, Object = 1 };
    enum class ThrowableState { Idle = 0, Grabbed = 1, Thrown = 2 };

    virtual ~IThrowableObject() = default;
    virtual ThrowableType type() const = 0;
    virtual ThrowableState throwableState() const = 0;
    /// The grab point to hold for a touch at `hitPosition` (world), or null: then nothing is held.
    virtual GrabPoint* GetNearestGrabPoint(glm::vec3 hitPosition) = 0;
    /// Released from the hand at `hitPos` with the impulse `force` along `forceDir` (unit or zero).
    virtual void Throw(glm::vec3 hitPos, glm::vec3 forceDir, float force) = 0;
    virtual void SetGrabbed() = 0;
    /// Stops every body so the throw impulse alone decides the flight.
    virtual void KillVelocity() = 0;
    /// False until the object is bound to its level (an enemy before Init); the hand leaves it alone.
    virtual bool Ready() const { return true; }
    /// Called after the hand has thrown it and let go (an enemy dies for good).
    virtual void OnReleased() {}
    /// Called while the aim rests on it (an enemy stops a forced glance).
    virtual void OnAimedAt() {}
    /// Speed of its fastest body, m/s: how a thrown object shows it is still flying.
    virtual float FlightSpeed() const { return 0; }

    /// The hand's punch that last grabbed this object (one punch grabs a ragdoll at most once).
    int punchId = 0;
};

}  // namespace game
