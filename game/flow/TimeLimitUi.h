#pragma once
// TimeLimitUi: the countdown of a time-limit level.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class TimeLimitUi : public engine::Typed<TimeLimitUi, engine::Component> {
  public:
    engine::Ref<engine::Text> countdownText;

    /// Shows the whole seconds left; negative values show "0".
    void UpdateTime(int time);
    static std::string TimeText(int time) { return time < 0 ? "0" : std::to_string(time); }
};

}  // namespace game
