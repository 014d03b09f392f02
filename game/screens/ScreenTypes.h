#pragma once

namespace game {

/// Registers the screen components for templates (call once at start-up, through RegisterGameTypes).
void RegisterScreenTypes();

}  // namespace game
