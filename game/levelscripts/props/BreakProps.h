#pragma once
// Props that break, open or go off when hit: a chest, glass panes and TV screens, gatling bullets, a
// fire that ignites a charge, and a throwing star that sticks where it lands.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Collider;
class RigidBody;
}  // namespace engine

namespace game {

class Explosive;
class ThrowableObject;

/// OnHit() (first call): switches off the content's colliders, opens `lid` to `lidRotation` (local
/// Euler degrees) and lifts `content` by `liftOffset` (OutBack over `duration`), then switches the
/// colliders back on 0.2 s later.
class HitableChest : public engine::Typed<HitableChest, engine::Component> {
  public:
    static constexpr float kColliderOffTime = 0.2f;
    engine::Ref<engine::SceneObject> lid;
    engine::Ref<engine::SceneObject> content;
    glm::vec3 lidRotation{-110, 0, 0};
    glm::vec3 liftOffset{0, 1.2f, 0};
    float duration = 0.5f;
    void OnHit();
    bool Opened() const { return opened_; }

  private:
    bool opened_ = false;
};

/// GlassBroken() (first call): plays the sound, lets `debris` fly with a push of kPush (velocity
/// change), removes the pieces kDebrisLife seconds later and removes `pane` (this object when unset).
class BreakableGlass : public engine::Typed<BreakableGlass, engine::Component> {
  public:
    static constexpr glm::vec3 kPush{0, 0, -8};
    static constexpr float kDebrisLife = 3;
    engine::Ref<engine::SceneObject> pane;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::Ref<engine::RigidBody>> debris;
    void GlassBroken();
    bool Broken() const { return broken_; }

  private:
    bool broken_ = false;
};

/// A TV screen that breaks like a glass pane.
class TVglass : public engine::Typed<TVglass, BreakableGlass> {
  public:
};

/// A bullet: on its first contact sets off its Explosive and shows `hitEffect`; removed `destroyTime`
/// seconds after it appears.
class GatlingBullet : public engine::Typed<GatlingBullet, engine::Component> {
  public:
    float destroyTime = 3;
    engine::Ref<Explosive> explosive;
    engine::Ref<engine::SceneObject> hitEffect;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    bool hit_ = false;
};

/// On its first contact shows `fire`, sets off its Explosive and sinks by `moveDistance` along y over
/// `downTime` (Linear).
class FireIgnition : public engine::Typed<FireIgnition, engine::Component> {
  public:
    float moveDistance = -10;
    float downTime = 1;
    engine::Ref<engine::SceneObject> fire;
    engine::Ref<Explosive> explosive;
    void OnCollisionEnter(const engine::Collision& collision) override;
    bool Ignited() const { return ignited_; }

  private:
    bool ignited_ = false;
};

/// A throwing star: free while held, spinning with `torque` (per step, velocity change) in flight;
/// ShurikenStings() freezes it where it is unless the hand holds it.
class ShurikenController : public engine::Typed<ShurikenController, engine::Component> {
  public:
    glm::vec3 torque{1, 0, 0};
    engine::Ref<ThrowableObject> throwable;
    void FixedUpdate() override;
    void ShurikenStings();
    bool Stuck() const { return stuck_; }

  private:
    bool stuck_ = false;
};

}  // namespace game
