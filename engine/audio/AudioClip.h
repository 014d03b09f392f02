#pragma once
// AudioClip: a decoded sound (16-bit PCM, mono or stereo) from a ".wav" or ".ogg" file. Immutable and
// shared; the playback buffer is made on first play and freed with the clip.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    AudioClip() = default;
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;
    int channels = 1;
    int frequency = 44100;         // samples per second per channel
    std::vector<int16_t> samples;  // interleaved

    /// Seconds of sound.
    float Length() const {
        return frequency > 0 && channels > 0 ? static_cast<float>(samples.size() / channels) / frequency : 0;
    }

    /// The playback buffer id (made on first use, main thread only); 0 without an audio device.
    uint32_t Buffer() const;

  private:
    mutable uint32_t buffer_ = 0;
};

/// Largest sound file accepted (bytes).
inline constexpr size_t kMaxAudioFileBytes = 64u << 20;

/// Decodes WAV (PCM 8/16/24/32-bit or 32-bit float) or Ogg Vorbis bytes, by their header. Returns null
/// with `error` set when the data is not a sound this layer plays.
std::shared_ptr<AudioClip> DecodeAudioClip(std::span<const uint8_t> bytes, const std::string& name,
                                           std::string& error);

}  // namespace engine
