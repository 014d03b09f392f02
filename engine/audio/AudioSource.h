#pragma once
// AudioSource: plays clips from its object: one main clip (Play/Stop/Pause, loop, time) and any number
// of overlapping one-shots. 2D by default (heard at the listener); spatialBlend 1 places it in 3D.
// Field changes take effect within the frame.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Voice;

class AudioSource : public engine::Typed<AudioSource, Component> {
  public:
    AudioSource();
    ~AudioSource() override;

    // Template fields.
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed, 0.01..4
    bool loop = false;
    bool mute = false;
    /// Plays `clip` when the component is enabled (off by default, so sources on templates stay quiet).
    bool playOnAwake = false;
    float spatialBlend = 0;  // 0 = 2D, 1 = 3D
    float minDistance = 1, maxDistance = 500;

    /// Starts `clip` from the beginning (a playing main clip restarts; one-shots go on).
    void Play();
    /// Plays `oneShot` over whatever plays, at volume × volumeScale; it cannot be stopped alone.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    /// Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    /// The main clip or a one-shot is playing.
    bool IsPlaying() const;
    /// Play position of the main clip in seconds.
    float GetTime() const;
    void SetTime(float seconds);
    /// Number of one-shots still sounding.
    int PlayingOneShots() const;

    /// Pushes field changes and the 3D position to the voices (the audio system calls it each frame).
    void Sync();

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Apply(Voice& voice, float volumeScale, bool mainVoice);
    std::unique_ptr<Voice> main_;
    struct OneShot {
        std::unique_ptr<Voice> voice;
        float volumeScale = 1;
    };
    std::vector<OneShot> oneShots_;
};

/// AudioListener: where sounds are heard from; put one on the main camera. The first enabled listener
/// of the scene is used; without one the listener stays at the origin.
class AudioListener : public engine::Typed<AudioListener, Component> {
  public:
    /// Master volume of all sound (0..1), shared by every listener.
    static void SetVolume(float volume);
    static float Volume();
    void OnEnable() override;
};

}  // namespace engine
