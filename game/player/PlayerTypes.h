#pragma once

namespace game {

/// Registers the player components for templates (call once at start-up, through RegisterGameTypes).
void RegisterPlayerTypes();

}  // namespace game
