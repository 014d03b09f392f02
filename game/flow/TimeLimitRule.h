#pragma once
// TimeLimitRule: the level is won by lasting until its time runs out; the countdown shows the whole
// seconds left.

#include "engine/core/Ref.h"
#include "game/flow/CompleteRule.h"

namespace game {

class TimeLimitUi;

class TimeLimitRule : public engine::Typed<TimeLimitRule, CompleteRule> {
  public:
    void Init(Level& level) override;
    bool IsCompleted() override { return isTimeOver; }
    void Update() override;

    engine::Ref<TimeLimitUi> timeLimitUi;  ///< optional countdown text
    float timeLimit = 11;                  ///< seconds
    bool isTimeOver = false;
    float leftTime = 0;  ///< seconds

  private:
    bool initialized_ = false;
};

}  // namespace game
