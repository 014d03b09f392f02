#pragma once
// InputManager: the per-frame pointer flags the player rig reads.
//
// Minimal for now: the flags and the switch the driver uses; feeding them from the pointer event
// system comes with the gameplay work.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace game {

class InputManager : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;

    bool inputEnabled = true;
    bool pointerDown = false;
    bool justPointerDown = false;
    bool justPointerUp = false;
    glm::vec2 pointerDownPos{0, 0};  ///< screen pixels
};

}  // namespace game
