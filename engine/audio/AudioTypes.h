#pragma once
// Audio clip loader (".wav", ".ogg"; also asynchronous) and the audio components' template fields.
// Call RegisterAudioTypes() once at start-up.

namespace engine {

void RegisterAudioTypes();

}  // namespace engine
