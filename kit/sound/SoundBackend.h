#pragma once
// SoundBackend: what the sound manager needs of the platform's audio: asynchronous loads by resource
// path, and voices (one audio source each) it can start, stop, loop, pitch and turn up or down.

#include <memory>
#include <string>

namespace engine {
class SceneObject;
}

namespace kit {

/// A loaded sound, shared with the platform's cache.
struct SoundAsset {
    std::shared_ptr<const void> handle;
    float length = 0;  ///< seconds
};

/// One asynchronous load. The back-end fills it in and sets `done` on the main thread.
struct SoundLoadRequest {
    bool done = false;
    bool found = false;    ///< an asset exists at the path
    bool isSound = false;  ///< ...and it is a sound
    std::string typeName;  ///< the asset's type when it is not a sound
    SoundAsset sound;
};

/// One playing slot (an audio source).
class SoundVoice {
  public:
    virtual ~SoundVoice() = default;
    virtual void SetSound(const SoundAsset* sound) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    /// Play position in seconds; 0 before the sound has advanced.
    virtual float Time() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;
    virtual void SetPitch(float pitch) = 0;
    /// Linear gain, 0..1.
    virtual void SetVolume(float volume) = 0;
};

class SoundBackend {
  public:
    virtual ~SoundBackend() = default;
    virtual std::shared_ptr<SoundLoadRequest> LoadAsync(const std::string& path) = 0;
    /// The sound manager no longer holds the asset loaded from `path`.
    virtual void Unload(const std::string& path) = 0;
    /// A voice living on `owner` (its own child object).
    virtual std::unique_ptr<SoundVoice> CreateVoice(engine::SceneObject& owner) = 0;

    /// The process-wide back-end: the engine's audio sources and asset loader unless replaced.
    static std::shared_ptr<SoundBackend> Default();
    static void SetDefault(std::shared_ptr<SoundBackend> backend);
};

}  // namespace kit
