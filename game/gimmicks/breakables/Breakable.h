#pragma once
// Breakable: marks an object the hand shatters on contact.

#include <glm/glm.hpp>
#include "engine/core/Component.h"

namespace game {

class Breakable : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;
};

}  // namespace game
