#pragma once
// Channel: one playing slot of the sound manager, owning one voice on its own child object. Levels
// are in decibels; fades move the level at a constant speed between the silence level and 0 dB.

#include <limits>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "kit/sound/Clip.h"

namespace engine {
class SceneObject;
}

namespace kit {

class Channel {
  public:
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    /// `clock` is the sound manager's time in seconds (for EstimatedEndTime).
    Channel(engine::SceneObject& object, std::unique_ptr<SoundVoice> voice, const double& clock);
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    bool Playing() const { return playing_; }
    bool Busy() const { return playRequested_ || playing_; }
    bool Looping() const { return voice_->Loop(); }
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    Clip* GetClip() const { return clip_; }
    /// The held sound's name, or "" when none.
    std::string ClipName() const { return clip_ ? clip_->Name() : std::string(); }
    float BaseVolume() const { return baseVolume_; }
    float Volume() const { return volume_; }
    float FadedVolume() const { return fadedVolume_; }
    float FadeSpeed() const { return fadeSpeed_; }
    /// Sound-manager seconds at which the sound should end; kNever for loops.
    double EstimatedEndTime() const { return estimatedEndTime_; }
    SoundVoice& Voice() { return *voice_; }

    void ManualUpdate(float deltaTime, float modifier, float silenceDb);
    /// Plays `clip` (a failed clip is refused and nothing changes). `fadeDuration` 0 starts at
    /// `baseVolume`; otherwise the level rises from silence at (baseVolume - silence) / fadeDuration.
    void RequestPlay(Clip* clip, float baseVolume, float modifier, bool loop, float pitch, float delay,
                     float fadeDuration, bool startWithPaused, float silenceDb);
    /// Stops the voice and releases the sound.
    void StopImmediately();
    /// Fades to silence over `duration` seconds, then stops (0: on the next step).
    void FadeOut(float duration, float silenceDb);
    void SetPitch(float pitch) { voice_->SetPitch(pitch); }
    /// Replaces the faded level (dB).
    void SetFadedVolume(float volume) { fadedVolume_ = volume; }
    /// Releases the sound and destroys the channel's object.
    void Dispose();

  private:
    void TryPlay(float deltaTime);
    void Refresh(float modifier);

    engine::Ref<engine::SceneObject> object_;
    std::unique_ptr<SoundVoice> voice_;
    const double& clock_;
    Clip* clip_ = nullptr;
    bool playing_ = false, playRequested_ = false, actuallyStarted_ = false, paused_ = false;
    float baseVolume_ = 0, volume_ = 0, delay_ = 0, fadeSpeed_ = 0, fadedVolume_ = 0;
    double estimatedEndTime_ = 0;
};

}  // namespace kit
