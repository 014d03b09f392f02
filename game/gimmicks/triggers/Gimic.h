#pragma once
// Gimic: a template-bound action run when the hand touches this object or a level script fires it.

#include <glm/glm.hpp>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "game/core/Contacts.h"

namespace game {

class Gimic : public engine::Typed<Gimic, engine::Component>, public IHandContact {
  public:
    engine::EventList onGimic;
    /// Raises onGimic. Gimmicks that do more override it.
    virtual void OnGimic() { onGimic.Invoke(); }
    void OnHandContact(const engine::Collision&) override { OnGimic(); }
};

}  // namespace game
