#pragma once
// Project-wide physics settings: layer names, the layer collision matrix, gravity and the world bound.
// Loaded from the resource "ProjectSettings/Physics.json"; the built-in defaults match that file.

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {

class PhysicsSettings {
  public:
    static constexpr int kLayerCount = 32;

    /// The settings in force (defaults until LoadPhysicsSettings succeeds).
    static PhysicsSettings& Instance();

    /// Replaces the settings with the JSON text of a Physics.json; `source` names it in errors.
    /// On a bad file logs one error naming the problem and keeps the current settings.
    [[nodiscard]] bool LoadFromText(std::string_view text, std::string_view source);
    /// Back to the built-in defaults (tests).
    void Reset();

    const std::string& LayerName(int layer) const;
    /// -1 when no layer has that name.
    int LayerIndex(std::string_view name) const;
    void SetLayerName(int layer, std::string name);

    /// Whether colliders on layers a and b touch (symmetric).
    bool LayersCollide(int a, int b) const { return (collisionMask_[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    /// Bit mask of the layers that layer `layer` touches.
    uint32_t CollisionMask(int layer) const { return collisionMask_[layer & 31]; }

    glm::vec3 gravity{0, -9.81f, 0};
    /// Bodies further than this from the origin on any axis are put to sleep and reported, metres.
    float worldBound = 1000.0f;
    /// Linear speed, m/s, that no body of a shipped level should reach: a throw is about 50 m/s, the
    /// hand's fastest tweens (a punch across the level, the carry back) peak near 240 m/s and what it
    /// holds swings a little past that. A body passing it is reported once.
    static constexpr float kSaneSpeed = 300.0f;
    /// A kinematic body that moves farther in one step than this speed covers (m/s) was placed, not
    /// swept: it reports no velocity and carries what hangs on its joints along. Above the hand's
    /// fastest tween, below its snap back to rest.
    static constexpr float kPlacementSpeed = 250.0f;
    /// Solver iterations of the world (bodies may ask for more).
    int defaultSolverIterations = 10;

  private:
    PhysicsSettings();
    std::array<std::string, kLayerCount> names_;
    std::array<uint32_t, kLayerCount> collisionMask_{};
};

/// Loads "ProjectSettings/Physics.json" from the resource root into PhysicsSettings::Instance().
/// A missing or bad file keeps the defaults and logs why.
bool LoadPhysicsSettings();

}  // namespace engine
