#pragma once

namespace game {

/// Registers the game-wide components (effect pool, physics relay) for templates (call once at start-up,
/// through RegisterGameTypes).
void RegisterCoreTypes();

}  // namespace game
