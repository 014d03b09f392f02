#pragma once
// Scripts that kill enemies: trap volumes and objects, timers, a charge that takes the whole group
// down, explosives, and small watchers that react once an enemy is dead.

#include <glm/glm.hpp>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/enemies/Enemy.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

namespace game {

class EnemyParent;
class Explosive;
class ThrowableObject;

/// A trap volume: a living enemy entering it is killed with the hit effect; a dead one is hit again
/// only with `_includeKilled`, at most once per `_hitCoolDown`.
class KillOnTrigger : public engine::Typed<KillOnTrigger, engine::Component> {
  public:
    Enemy::KillType _killType = Enemy::KillType::Punch;
    glm::vec3 _forceDir{0, 0, 1};
    float _force = 10;
    /// Seconds between hits on dead enemies.
    float _hitCoolDown = 0.2f;
    bool _includeKilled = false;
    engine::EventList _beforeKill;

    float CoolDownLeft() const { return coolDown_; }
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    float coolDown_ = 0;
};

/// A deadly object: touching a living enemy's body collider kills it with the contact's speed.
class KillObject : public engine::Typed<KillObject, engine::Component> {
  public:
    engine::EventList onKill;
    /// Direction handed to the kill; a Power kill pushes away from the contact point anyway.
    static constexpr glm::vec3 kKillDirection{0, 0, 1};
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// A car with a trunk: while something on `targetMask` is near `carCollider` the car's body is pushed
/// along `direction`; an enemy near `attackedCollider` (the trunk) is knocked out.
class CarTrunkRoom : public engine::Typed<CarTrunkRoom, engine::Component> {
  public:
    float radius = 1;
    float speed = 1000;
    int targetMask = 0;
    glm::vec3 direction{0, 0, 1};
    engine::Ref<engine::Collider> carCollider;
    engine::Ref<engine::Collider> attackedCollider;
    engine::Ref<engine::RigidBody> rigidbody;
    void Update() override;
};

/// StartTimer(): `period` seconds later its enemy is killed (a second call while counting is ignored).
class DeathTimer : public engine::Typed<DeathTimer, engine::Component> {
  public:
    float period = 5;
    /// Its own object's enemy when unset.
    engine::Ref<Enemy> enemy;
    void StartTimer();
    bool Counting() const { return counting_; }

  private:
    engine::Routine CoTimer();
    bool counting_ = false;
};

/// Invokes `onDeath` once, in the first frame its enemy is found killed.
class Death : public engine::Typed<Death, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    engine::EventList onDeath;
    void Update() override;

  private:
    bool fired_ = false;
};

/// Once its own enemy is killed, every other enemy of the group goes down with it.
class Charge : public engine::Typed<Charge, engine::Component> {
  public:
    engine::Ref<Enemy> _enemy;
    engine::Ref<EnemyParent> enemyParent;
    engine::EventList onEndCharge;
    void Update() override;
    void OnEndCharge();

  private:
    bool charged_ = false;
};

/// Explode(): the balloon bursts, its rider dies in the blast and the basket falls free.
class HotAirBalloon : public engine::Typed<HotAirBalloon, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> explosionEffect;
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::RigidBody> rigidbody;
    static constexpr float kBlastForce = 10;
    void Explode();
};

/// Explode(): goes off only while its throwable is flying from a throw.
class Dynamite : public engine::Typed<Dynamite, engine::Component> {
  public:
    engine::Ref<ThrowableObject> throwableObject;
    engine::Ref<Explosive> explosive;
    void Explode();
};

/// `effect` is shown exactly while its enemy is dead.
class DeadWithSpark : public engine::Typed<DeadWithSpark, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> effect;
    engine::Ref<Enemy> enemy;
    void Update() override;
};

/// OnTrigger(): eaten: the object moves 1 unit forward, spins and shrinks to nothing over `_duration`.
class EatByTRex : public engine::Typed<EatByTRex, engine::Component> {
  public:
    float _duration = 1;
    void OnTrigger();

  private:
    bool eaten_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Enemy::KillType> {
    static constexpr std::array<std::pair<game::Enemy::KillType, const char*>, 3> values{{
        {game::Enemy::KillType::Punch, "Punch"},
        {game::Enemy::KillType::Power, "Power"},
        {game::Enemy::KillType::Explosion, "Explosion"},
    }};
};
