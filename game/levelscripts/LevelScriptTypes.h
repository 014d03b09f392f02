#pragma once

namespace game {

/// Registers every level script's components for templates (call once at start-up, through
/// RegisterGameTypes). The body is generated from the scripts' own RegisterXxxTypes functions.
void RegisterLevelScriptTypes();

}  // namespace game
