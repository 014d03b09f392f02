#pragma once
// Gatling: a machine gun the hand can grab. Held, it rides on the hand with its body frozen, turns to
// the aim while the finger is down, spins its muzzle and fires a bullet forward every shootInterval,
// ejecting an empty shell (the oldest shells go once there are more than emptyBulletCount). Thrown, it
// flies like any prop and is back at its place thrownResetTime seconds later.

#include <deque>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
struct Template;
}  // namespace engine

namespace game {

class ThrowableObject;

class Gatling : public engine::Typed<Gatling, engine::Component> {
  public:
    float muzzleSpeedFactor = 2;
    float shootInterval = 0.1f;
    float shootSpeed = 1000;
    float emptyBulletSpeed = 10;
    int emptyBulletCount = 15;
    float thrownResetTime = 2;
    engine::Ref<ThrowableObject> throwable;
    engine::Ref<engine::SceneObject> muzzle;
    engine::Ref<engine::SceneObject> shootPoint;
    engine::Ref<engine::SceneObject> ejectPoint;
    /// The aim marker the gun turns to.
    engine::Ref<engine::SceneObject> target;
    std::shared_ptr<const engine::Template> bullet;
    std::shared_ptr<const engine::Template> emptyBullet;

    void Awake() override;
    void Update() override;
    int ShotsFired() const { return shots_; }
    size_t ShellCount() const { return shells_.size(); }
    bool Held() const { return held_; }

  private:
    void TakeInHand();
    void Shoot();
    void ResetToStart();
    ThrowableObject* Throwable() const;

    engine::Ref<engine::SceneObject> homeParent_;
    glm::vec3 homePosition_{0};
    glm::quat homeRotation_{1, 0, 0, 0};
    bool held_ = false;
    bool thrown_ = false;
    float shootTimer_ = 0;
    float resetTimer_ = 0;
    int shots_ = 0;
    std::deque<engine::Ref<engine::SceneObject>> shells_;
};

}  // namespace game
