/*
 * Writes the seconds left into the countdown text, or does nothing when no text is bound.
 */
#include "game/flow/TimeLimitUi.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"

namespace game {

const engine::TypeInfo* TimeLimitUi::Type() const { return engine::TypeOf<TimeLimitUi>(); }

void TimeLimitUi::UpdateTime(int time) {
    if (countdownText) countdownText->SetText(TimeText(time));
}

}  // namespace game
