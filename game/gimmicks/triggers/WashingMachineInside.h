#pragma once
// WashingMachineInside: a drum's swirl, like a tornado: registered bodies are pushed round the field's
// position in the x–y plane by `power` newtons.

#include <glm/glm.hpp>

#include "game/gimmicks/explosions/ForceField.h"

namespace game {

class WashingMachineInside : public engine::Typed<WashingMachineInside, ForceField> {
  public:
    float power = 10;
    void Implementation() override;
};

}  // namespace game
