#pragma once
// Breakable: marks an object the hand shatters on contact.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/core/Contacts.h"

namespace game {

class Breakable : public engine::Typed<Breakable, engine::Component>, public IHandContact {
  public:
    bool ShattersOnHandContact() const override { return true; }
};

}  // namespace game
