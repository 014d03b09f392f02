#include "game/flow/TimeLimitRule.h"

#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "game/flow/TimeLimitUi.h"

namespace game {

void TimeLimitRule::Init(Level&) {
    isTimeOver = false;
    leftTime = timeLimit;
    initialized_ = true;
}

void TimeLimitRule::Update() {
    // A rule placed in a template counts down only once its level has set it up.
    if (!initialized_ || isTimeOver) return;
    leftTime -= engine::Time::DeltaTime();
    if (timeLimitUi) timeLimitUi->UpdateTime(static_cast<int>(leftTime));
    if (leftTime <= 0) isTimeOver = true;
}

}  // namespace game
