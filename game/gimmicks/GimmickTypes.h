#pragma once

namespace game {

/// Registers the gimmick component types for templates.
void RegisterGimmickTypes();

}  // namespace game
