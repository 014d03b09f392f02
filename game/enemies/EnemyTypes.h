#pragma once

namespace game {

/// Registers the enemy components for templates (call once at start-up, through RegisterGameTypes).
void RegisterEnemyTypes();
/// Wipe-out handlers, behaviours, hit reactions and visual helpers (part of RegisterEnemyTypes).
void RegisterEnemyBehaviourTypes();

}  // namespace game
