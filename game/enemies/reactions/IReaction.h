#pragma once
// IReaction: a colour's show for the hit-reaction test. ColorReaction is the shared body of the six
// colour components: a template spawned at the chest on death and one stuck to the spine while held.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
struct Template;
class Transform;
}  // namespace engine

namespace game {

class ABTestHitReaction;

/// The colour names used as keys of the reaction table.
enum class ReactionType { Red = 0, Pink = 1, Blue = 2, Black = 3, Green = 4, Purple = 5 };

class IReaction {
  public:
    virtual ~IReaction() = default;
    /// The enemy died; `body` is its chest, `ab` the calling component.
    virtual void HitReaction(engine::Transform& body, ABTestHitReaction& ab) = 0;
    /// The enemy was grabbed; the grab effect is attached under `spine`.
    virtual void GrabReaction(engine::Transform& spine) = 0;
    /// The enemy was thrown: the grab effect goes off.
    virtual void ThrowReaction() = 0;
};

class ColorReaction : public engine::Typed<ColorReaction, engine::Component>, public IReaction {
  public:
    /// Spawned at the chest on death, under the enemy's parent object.
    std::shared_ptr<const engine::Template> hitReaction;
    /// Spawned under the spine on grab.
    std::shared_ptr<const engine::Template> grabReaction;
    /// The spawned grab effect (run time; switched off on throw, never destroyed here).
    engine::Ref<engine::SceneObject> grabParticle;

    void HitReaction(engine::Transform& body, ABTestHitReaction& ab) override;
    void GrabReaction(engine::Transform& spine) override;
    void ThrowReaction() override;

  protected:
    /// The spawned death object, placed at the body with no rotation; null when there is no template.
    engine::SceneObject* SpawnHitReaction(engine::Transform& body, ABTestHitReaction& ab);
};

class RedReaction : public engine::Typed<RedReaction, ColorReaction> {
  public:
};

class BlueReaction : public engine::Typed<BlueReaction, ColorReaction> {
  public:
};

class GreenReaction : public engine::Typed<GreenReaction, ColorReaction> {
  public:
};

class PurpleReaction : public engine::Typed<PurpleReaction, ColorReaction> {
  public:
};

/// The other living enemies glance at the pink enemy's chest.
class PinkReaction : public engine::Typed<PinkReaction, ColorReaction> {
  public:
    void HitReaction(engine::Transform& body, ABTestHitReaction& ab) override;
};

/// The spawned object rises 1.5 m over the body in 0.2 s; a black hole on it is started at once.
class BlackReaction : public engine::Typed<BlackReaction, ColorReaction> {
  public:
    void HitReaction(engine::Transform& body, ABTestHitReaction& ab) override;
};

void RegisterReactionTypes();

}  // namespace game
