#pragma once
// CompleteRule: decides when a level is won. The level asks it once per step of its routine.

#include "engine/core/Component.h"

namespace game {

class Level;

class CompleteRule : public engine::Typed<CompleteRule, engine::Component> {
  public:
    /// Called once by the level's initialisation.
    virtual void Init(Level& level) = 0;
    virtual bool IsCompleted() = 0;
};

}  // namespace game
