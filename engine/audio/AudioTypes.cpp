/*
 * Ties sound files and the audio components to the asset layer: LoadClip turns a file's bytes into
 * a clip for Resources, and RegisterAudioTypes installs it and publishes the component members by
 * name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Runs on a loader thread for asynchronous loads: decoding only, no audio calls.
std::shared_ptr<const AudioClip> LoadClip(const std::filesystem::path& file, const std::string& path) {
    std::string error;
    auto bytes = Resources::ReadFile(file, kMaxAudioFileBytes, error);
    std::shared_ptr<AudioClip> clip;
    // A failed read leaves clip null, so read and decode failures share the one error line below
    // and the caller gets null.
    if (bytes) {
        // The clip is named without its folder: "sfx/hit.wav" gives "hit.wav".
        auto slash = path.rfind('/');
        clip = DecodeAudioClip(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                               slash == std::string::npos ? path : path.substr(slash + 1), error);
    }
    if (!clip) Log::Error("AudioClip '" + path + "': " + error);
    return clip;
}

}  // namespace

void RegisterAudioTypes() {
    // One loader serves both extensions because DecodeAudioClip goes by the header.
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, LoadClip, true);
    TypeBuilder<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    // It has no fields, but until it is registered its Type() returns null.
    TypeBuilder<AudioListener>("AudioListener");
}

}  // namespace engine
