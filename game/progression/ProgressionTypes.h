#pragma once

namespace game {

/// Registers the progression components for templates (call once at start-up).
void RegisterProgressionTypes();

}  // namespace game
