#pragma once

namespace kit {

/// Registers SoundManager for templates (RegisterKitTypes calls it).
void RegisterKitSoundTypes();

}  // namespace kit
