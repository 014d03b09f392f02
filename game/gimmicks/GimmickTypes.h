#pragma once

namespace game {

/// Registers the gimmick component types for templates.
void RegisterGimmickTypes();

// One per sub-folder, called by RegisterGimmickTypes.
void RegisterExplosionTypes();
void RegisterTriggerTypes();
void RegisterBreakableTypes();
void RegisterMoverTypes();

}  // namespace game
