#pragma once
// Reaction chains: objects that react once, a short moment after they are told to, and a counter
// that sets them off after enough deaths.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Material;
class Renderer;
class RigidBody;
class SceneObject;
}  // namespace engine

namespace game {

class Enemy;

/// Reaction() runs once: OnBegin() at once, OnComplete() `duration` seconds later.
class ReactionObject : public engine::Typed<ReactionObject, engine::Component> {
  public:
    float duration = 0.3f;

    void Reaction();
    bool Reacted() const { return reacted_; }
    bool Completed() const { return completed_; }

  protected:
    virtual void OnBegin() {}
    virtual void OnComplete() {}

  private:
    engine::Routine CoReaction();
    bool reacted_ = false;
    bool completed_ = false;
};

/// OnDeath() counts; the call that reaches `threshold` sets off every one of `reactions` and switches
/// the counter off, so later deaths do nothing.
class ReactionCounter : public engine::Typed<ReactionCounter, engine::Component> {
  public:
    int threshold = 2;
    std::vector<engine::Ref<ReactionObject>> reactions;

    void OnDeath();
    int Count() const { return count_; }

  private:
    int count_ = 0;
};

/// Shows or hides `target` (this object when unset) as `active` says.
class ReactionActive : public engine::Typed<ReactionActive, ReactionObject> {
  public:
    bool active = true;
    engine::Ref<engine::SceneObject> target;

  protected:
    void OnComplete() override;
};

/// With `stopAnimator`, stops `animator` (the one on this object when unset).
class ReactionAnimator : public engine::Typed<ReactionAnimator, ReactionObject> {
  public:
    bool stopAnimator = true;
    engine::Ref<engine::Animator> animator;

  protected:
    void OnComplete() override;
};

/// Frees the chosen position axes of `rigidBody` (the body on this object when unset).
class ReactionConstraintsUnlocker : public engine::Typed<ReactionConstraintsUnlocker, ReactionObject> {
  public:
    bool x = false;
    bool y = false;
    bool z = false;
    engine::Ref<engine::RigidBody> rigidBody;

  protected:
    void OnComplete() override;
};

/// Acts on `enemy`: moves and turns it to `movePoint`, makes it look at the player, plays
/// `animationName`, stops its animation, or kills it, as its flags say (in that order); a held or
/// dead enemy is left alone.
class ReactionEnemy : public engine::Typed<ReactionEnemy, ReactionObject> {
  public:
    engine::Ref<Enemy> enemy;
    bool move = false;
    engine::Ref<engine::SceneObject> movePoint;
    bool lookPlayer = false;
    std::string animationName;
    bool stopAnimation = false;
    bool death = false;
    float deathForce = 10;

  protected:
    void OnComplete() override;
};

/// Shatters this object into fragments.
class ReactionExplode : public engine::Typed<ReactionExplode, ReactionObject> {
  public:
  protected:
    void OnComplete() override;
};

/// Gives `renderer` (the one on this object when unset) the materials `materials`.
class ReactionMaterials : public engine::Typed<ReactionMaterials, ReactionObject> {
  public:
    engine::Ref<engine::Renderer> renderer;
    std::vector<std::shared_ptr<const engine::Material>> materials;

  protected:
    void OnComplete() override;
};

/// At the start, tweens its local position, rotation and scale to the set values over `duration`
/// (each only when its flag is on); on completion sets off every one of `cascades`.
class ReactionProp : public engine::Typed<ReactionProp, ReactionObject> {
  public:
    bool tweenPosition = true;
    glm::vec3 localPosition{0};
    bool tweenRotation = false;
    glm::vec3 localEulerAngles{0};
    bool tweenScale = false;
    glm::vec3 localScale{1};
    std::vector<engine::Ref<ReactionObject>> cascades;

  protected:
    void OnBegin() override;
    void OnComplete() override;
};

/// UnlockConstraints() removes every constraint of the bodies of the listed reaction objects.
class GroupConstraintsObject : public engine::Typed<GroupConstraintsObject, engine::Component> {
  public:
    std::vector<engine::Ref<ReactionObject>> reactionObjects;
    void UnlockConstraints();
};

}  // namespace game
