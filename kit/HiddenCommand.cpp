#include "kit/HiddenCommand.h"

#include <cmath>

#include "engine/core/TypeInfo.h"

namespace kit {

const engine::TypeInfo* HiddenCommand::Type() const { return engine::TypeOf<HiddenCommand>(); }

void HiddenCommand::Awake() {
    if (accessCode.empty()) accessCode = std::string(9, ' ');
    word_ = std::string(accessCode.size(), ' ');
}

void HiddenCommand::OnPress(float x, float y, float screenWidth, float screenHeight) {
    if (!(screenWidth > 0 && screenHeight > 0)) return;
    if (word_.size() != accessCode.size()) Awake();  // pressed before Awake, or the code was changed
    const double column = std::floor(3.0 * x / screenWidth), row = std::floor(3.0 * y / screenHeight);
    if (!(column >= 0 && column <= 2 && row >= 0 && row <= 2)) return;  // also refuses NaN
    if (word_.empty()) return;
    word_.erase(0, 1);
    word_.push_back(static_cast<char>('1' + static_cast<int>(column) + 3 * static_cast<int>(row)));
    if (word_ == accessCode && onMatch) onMatch();
}

}  // namespace kit
