#pragma once
// WhackAMole: a mole (on an enemy with a kinematic body) that keeps popping up at random places
// along a line.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

/// Again and again: rises by `popUpHeight` and stays up `popUpDuration` seconds in all, sinks, jumps
/// to a random x in `moveRangeX` (world) and waits `moveDelay`. It stops once the hand takes it or it
/// dies.
class WhackAMole : public engine::Typed<WhackAMole, engine::Component> {
  public:
    static constexpr float kPopTime = 0.3f;

    float popUpHeight = 2;
    float popUpDuration = 3;
    float moveDelay = 1;
    glm::vec2 moveRangeX{-5, 5};

    bool Up() const { return up_; }
    bool Playing() const { return playing_; }
    int Pops() const { return pops_; }

    void Start() override;
    void Update() override;

  private:
    engine::Routine CoPlay();
    float baseY_ = 0;
    bool playing_ = false;
    bool up_ = false;
    int pops_ = 0;
};

}  // namespace game
