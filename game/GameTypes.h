#pragma once

namespace game {

/// Registers every component type templates may name: the engine's, the kit's and each game folder's,
/// lowest first. Safe to call more than once.
void RegisterGameTypes();

}  // namespace game
