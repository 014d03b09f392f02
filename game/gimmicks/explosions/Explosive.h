#pragma once
// Explosive: a prop that detonates once. Its blast object (a child carrying an Explosion) moves under
// the level so it outlives the prop; the prop is destroyed or left as a burnt shell.

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class Renderer;
class RigidBody;
}  // namespace engine

namespace game {

class Explosive : public engine::Typed<Explosive, engine::Component> {
  public:
    /// The blast object (inactive child with an Explosion and its effect).
    engine::Ref<engine::SceneObject> explosion;
    engine::Ref<engine::Renderer> renderer;
    /// Material of the burnt shell left when not destroyed.
    std::shared_ptr<const engine::Material> explovedMat;
    engine::Ref<engine::RigidBody> rb;
    /// true: the prop goes away with the blast.
    bool destroyObject = false;

    /// Detonates; the component removes itself, so later calls in the same frame do nothing.
    void Explosion();

  private:
    bool done_ = false;
};

}  // namespace game
