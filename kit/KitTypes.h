#pragma once
// Registration of the kit's component types for templates. Call RegisterKitTypes() once at start-up,
// after the engine's registrations; it also registers the sound manager (RegisterKitSoundTypes).

namespace kit {

void RegisterKitTypes();

}  // namespace kit
