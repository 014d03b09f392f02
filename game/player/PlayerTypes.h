#pragma once

namespace game {

/// Registers the player, hand, input and throwable component types for templates.
void RegisterPlayerTypes();

}  // namespace game
