#pragma once
// IThrowableObject: the contract of everything the hand can grab and throw (enemies and props).

#include <glm/glm.hpp>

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
};

/// `v` normalised, or zero when it is 1e-5 long or shorter.
inline glm::vec3 SafeNormalize(glm::vec3 v) {
    float len = glm::length(v);
    return len <= 1e-5f ? glm::vec3(0) : v / len;
}

}  // namespace game
