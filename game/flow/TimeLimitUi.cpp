/*
 * Writes the countdown number to its text, if one is set.
 */
#include "game/flow/TimeLimitUi.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

void TimeLimitUi::UpdateTime(int time) {
    if (countdownText) countdownText->SetText(TimeText(time));
}

}  // namespace game
