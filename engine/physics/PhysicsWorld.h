#pragma once
// PhysicsWorld: the per-scene Bullet world, reached with scene.GetSystem<PhysicsWorld>().
// Each fixed step: settings and shapes brought up to date, transforms written since the last step
// pushed to bodies, one Bullet step, awake bodies pulled back to their transforms, joints checked
// for breaking, then trigger and contact reports (enter, stay, exit) delivered. Reports are copied
// out of Bullet first, so callbacks may destroy, deactivate, re-layer or add joints freely; every
// report is checked again (alive, enabled, layers still touching) right before it is delivered.

#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace internal {
struct WorldImpl;
}

class PhysicsWorld : public SceneSystem {
  public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    /// After the other systems' fixed steps (tweens move bodies first).
    int Order() const override { return 1000; }
    void FixedStep(float dt) override;

    /// One step of `dt` seconds outside the frame loop (tools, tests, benchmarks).
    void Step(float dt) { FixedStep(dt); }

    // Queries (see Physics for the static forms). `maxDistance` is clamped to the world's size.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers);
    /// Hits sorted nearest first; at most results.size() (the nearest ones). No allocation once warm.
    int RaycastNonAlloc(glm::vec3 origin, glm::vec3 direction, std::span<RaycastHit> results,
                        float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit* hit, float maxDistance,
                    uint32_t layerMask, QueryTriggerInteraction triggers);
    int OverlapSphereNonAlloc(glm::vec3 center, float radius, std::span<Collider*> results,
                              uint32_t layerMask, QueryTriggerInteraction triggers);

    /// Contacts between a and b stop (or resume) from the next step; reports stop at once.
    void IgnoreCollision(Collider* a, Collider* b, bool ignore);
    bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

    /// Raised when a body leaves the world bound; the body is put to sleep until moved back.
    Event<RigidBody&> onBodyLeftWorld;

    int BodyCount() const;
    int ColliderCount() const;
    int JointCount() const;

    internal::WorldImpl& Impl() { return *impl_; }

  private:
    std::unique_ptr<internal::WorldImpl> impl_;
};

/// Static queries on the current scene's physics world, named as game code expects.
class Physics {
  public:
    static constexpr float kInfinity = 3.402823466e+38f;

    /// World gravity, m/s² (project setting; shared by every world).
    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);
    /// Whether queries see triggers when they pass QueryTriggerInteraction::UseGlobal. Default true.
    static inline bool queriesHitTriggers = true;
    /// Told of every trigger or contact enter just before `receiver` gets it; null (the default) for
    /// none. A development aid: the level report learns which mechanics were touched.
    static inline void (*enterObserver)(Component& receiver, Collider& other) = nullptr;

    /// First hit along the ray; `direction` need not be unit length.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every hit (up to 256), nearest first. Allocates: prefer RaycastNonAlloc in per-frame code.
    static std::vector<RaycastHit> RaycastAll(
        glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
        uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// The nearest hits into the caller's buffer; returns how many were written.
    static int RaycastNonAlloc(glm::vec3 origin, glm::vec3 direction, std::span<RaycastHit> results,
                               float maxDistance = kInfinity,
                               uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Sweeps a sphere of `radius` from `origin`; the hit distance is how far its centre travelled.
    static bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity,
                           uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(
        glm::vec3 center, float radius, uint32_t layerMask = LayerMask::kEverything,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(glm::vec3 center, float radius, std::span<Collider*> results,
                                     uint32_t layerMask = LayerMask::kEverything,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

  private:
    static PhysicsWorld* CurrentWorld(const char* what);
};

}  // namespace engine
