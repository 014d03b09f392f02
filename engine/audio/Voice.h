#pragma once
// Voice: one sound playing: an OpenAL source, or a silent clock when there is no output. Internal to
// the audio folder; game code uses AudioSource.

#include <glm/glm.hpp>
#include <memory>

namespace engine {

struct AudioClip;

class Voice {
  public:
    /// `useDevice` false keeps it on the silent clock even with an audio device (tests, muted tools).
    explicit Voice(bool useDevice = true);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    /// Starts `clip` from `offset` seconds (replacing what played).
    void Play(std::shared_ptr<const AudioClip> clip, float offset = 0);
    /// Stops and lets go of the clip.
    void Stop();
    void Pause();
    void Resume();
    bool Playing() const;
    bool Paused() const { return paused_; }
    /// Play position in seconds of the clip.
    float Time() const;
    void SetTime(float seconds);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    /// Linear gain, 0 or more (1 = as recorded); NaN becomes 0.
    void SetGain(float gain);
    /// Playback speed factor, clamped to 0.01..4; NaN becomes 1. The play position stays continuous.
    void SetPitch(float pitch);
    /// Whether the clip restarts when it ends.
    void SetLoop(bool loop);
    /// 3D at `position` (world, left-handed) or 2D (heard at the listener).
    void SetSpatial(bool spatial, glm::vec3 position, float minDistance, float maxDistance);

  private:
    double ClockTime() const;
    uint32_t source_ = 0;
    std::shared_ptr<const AudioClip> clip_;
    bool paused_ = false, loop_ = false, started_ = false;
    float pitch_ = 1;
    // Silent clock: position = startOffset + (now - startClock) * pitch while running.
    double startClock_ = 0, startOffset_ = 0;
};

}  // namespace engine
