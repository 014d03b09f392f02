#pragma once
// ObjectHitEffect: a pooled particle effect played where the hand's punch passes or a gimmick hits.

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
struct Template;
}

namespace game {

class ObjectHitEffect : public engine::Typed<ObjectHitEffect, engine::Component> {
  public:
    /// The effect template; the pool finds its copies by the template's name.
    std::shared_ptr<const engine::Template> particleTemplate;

    /// Shows the effect at `point`, turned from world up to `normal`.
    void Play(glm::vec3 point, glm::vec3 normal);
    /// Shows the effect at this object, turned to its up direction.
    void PlayOnSpot();
};

/// The shortest rotation taking `from` to `to` (both unit vectors).
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);

}  // namespace game
