#pragma once
// KitUi: drawing hooks of the kit's own graphics, installed by the UI binding (KitUiBinding) once the
// engine's UI is there. Without them the kit's logic runs and nothing is drawn.

#include <functional>

namespace kit {

class DebugText;

struct KitUi {
    /// Draws a DebugText graphic this frame.
    static inline std::function<void(const DebugText&)> drawDebugText;
};

}  // namespace kit
