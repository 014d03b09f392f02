#pragma once

namespace game {

/// Registers the game flow components for templates (call once at start-up).
void RegisterFlowTypes();

}  // namespace game
