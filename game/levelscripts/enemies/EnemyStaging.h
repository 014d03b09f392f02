#pragma once
// Scripts that stage enemies: glances and loosened bodies when the hand touches a prop, animations
// switched on landing or on cue, a shield that takes one hit, angry animatronics, a spider web that
// drops, a head that keeps peeking, and freed position axes.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Contacts.h"

namespace engine {
struct AnimationClip;
class Animator;
class Material;
class Renderer;
class SceneObject;
}  // namespace engine

namespace game {

class Enemy;
class EnemyParent;

/// The living enemies of `group` whose object name contains `fragment`.
std::vector<Enemy*> EnemiesNamed(EnemyParent* group, const std::string& fragment);

/// The hand touching this object makes the chosen enemies glance at it.
class ForceLookAt : public engine::Typed<ForceLookAt, engine::Component>, public IHandContact {
  public:
    engine::Ref<EnemyParent> enemy_parent;
    std::string enemy_name = "look";
    void Touched();
    void OnHandContact(const engine::Collision&) override { Touched(); }
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// The hand touching this object frees every body constraint of the chosen enemies.
class ForceSetConstraintsNone : public engine::Typed<ForceSetConstraintsNone, engine::Component>,
                                public IHandContact {
  public:
    engine::Ref<EnemyParent> enemy_parent;
    std::string enemy_name = "noconstraints";
    void Touched();
    void OnHandContact(const engine::Collision&) override { Touched(); }
    void OnCollisionEnter(const engine::Collision& collision) override;
};

/// Plays its clip in the slot "Default" `delayAnimation` seconds after first touching the ground.
class Landing : public engine::Typed<Landing, engine::Component> {
  public:
    std::string animationName = "Walk";
    std::string ground_name = "Ground";
    float delayAnimation = 0;
    /// Its own object's when unset.
    engine::Ref<engine::Animator> animator;
    bool Landed() const { return landed_; }
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine CoLand();
    std::shared_ptr<const engine::AnimationClip> clip_;
    bool landed_ = false;
};

/// The first contact on the shield switches its enemy's collider off for `disableDuration` seconds,
/// so that hit does not reach the enemy; later contacts pass.
class Shield : public engine::Typed<Shield, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    float disableDuration = 0.2f;
    bool Used() const { return used_; }
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine CoDisable();
    bool used_ = false;
};

/// An animatronic: GetAngry() turns it on the player with red eyes and an angry clip.
class FnafEnemy : public engine::Typed<FnafEnemy, engine::Component> {
  public:
    /// Its own object's when unset.
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::SceneObject> headCostume;
    engine::Ref<engine::SceneObject> headCostumeRedEyeBase;
    std::vector<engine::Ref<engine::Renderer>> pupilList;
    std::shared_ptr<const engine::Material> redEyeMaterial;
    std::string angryAnimationName;
    void GetAngry();
};

/// AngerAll(): the lights go out (unless all are dead) and every listed animatronic gets angry.
class FnafStage : public engine::Typed<FnafStage, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> darkRoom;
    std::vector<engine::Ref<FnafEnemy>> enemyList;
    void AngerAll();
};

/// Reaction(): its enemy changes to `animationName`.
class EnemyReaction : public engine::Typed<EnemyReaction, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    std::string animationName;
    void Reaction();
};

/// SadEnemy(): its enemy changes to `animationName`.
class IceKid : public engine::Typed<IceKid, engine::Component> {
  public:
    engine::Ref<Enemy> enemy;
    std::string animationName;
    void SadEnemy();
};

/// AttackSpider() (first call only): the web drops 6 units over 2 s and the two enemies react.
class SpiderWeb : public engine::Typed<SpiderWeb, engine::Component> {
  public:
    engine::Ref<Enemy> enemy_A;
    std::string animationName_A;
    engine::Ref<Enemy> enemy_B;
    std::string animationName_B;
    static constexpr float kDrop = 6;
    static constexpr float kDropSeconds = 2;
    void AttackSpider();

  private:
    bool attacked_ = false;
};

/// A peeking head: every 0.5–1.5 s it switches between looking at `lookPoint` and its rest pose.
class Chira : public engine::Typed<Chira, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> head;
    engine::Ref<engine::SceneObject> lookPoint;
    static constexpr float kMinWait = 0.5f;
    static constexpr float kMaxWait = 1.5f;
    bool Looking() const { return looking_; }
    void Start() override;
    void LateUpdate() override;

  private:
    engine::Routine CoPeek();
    glm::quat rest_{1, 0, 0, 0};
    bool looking_ = false;
};

/// UnlockConstraints(): frees the chosen position axes of its enemy's body.
class EnemyConstraintsUnlocker : public engine::Typed<EnemyConstraintsUnlocker, engine::Component> {
  public:
    /// Its own object's when unset.
    engine::Ref<Enemy> enemy;
    bool x = false;
    bool y = false;
    bool z = false;
    void UnlockConstraints();
};

}  // namespace game
