/*
 * Turns presses into digits and compares the latest ones with a code. Update passes each new press
 * to OnPress, which shifts it into a word as long as the code, so earlier wrong presses do no harm
 * once enough right ones follow.
 */
#include "kit/HiddenCommand.h"

#include <cmath>

#include "engine/core/App.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Input.h"

namespace kit {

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
    // On a 1080 x 1920 screen a press at (1000, 100) is column 2, row 0, so '1' + 2 + 0 gives '3'.
    word_.push_back(static_cast<char>('1' + static_cast<int>(column) + 3 * static_cast<int>(row)));
    if (word_ == accessCode && onMatch) onMatch();
}

}  // namespace kit

namespace kit {

void HiddenCommand::Update() {
    const float w = static_cast<float>(engine::App::ScreenWidth()),
                h = static_cast<float>(engine::App::ScreenHeight());
    // Touches take precedence, so a touch that is also reported as a mouse press counts once.
    if (engine::Input::TouchCount() > 0) {
        for (int i = 0; i < engine::Input::TouchCount(); ++i) {
            const engine::Touch& t = engine::Input::GetTouch(i);
            if (t.phase == engine::TouchPhase::Began) OnPress(t.position.x, t.position.y, w, h);
        }
    } else if (engine::Input::GetMouseButtonDown(0)) {
        glm::vec3 p = engine::Input::MousePosition();
        OnPress(p.x, p.y, w, h);
    }
}

}  // namespace kit
