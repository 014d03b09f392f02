#pragma once

namespace game {

/// Registers the enemy components for templates (call once at start-up, through RegisterGameTypes).
void RegisterEnemyTypes();

}  // namespace game
