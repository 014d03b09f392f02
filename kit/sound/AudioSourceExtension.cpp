/*
 * Sets a random pitch on the caller's source, where it stays afterwards, then fires the clip as a
 * one-shot.
 */
#include "kit/sound/AudioSourceExtension.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

namespace kit {

void AudioSourceExtension::PlaySeClip(engine::AudioSource& audioSource, float minPitch, float maxPitch) {
    audioSource.pitch = engine::Random::Range(minPitch, maxPitch);
    audioSource.PlayOneShot(audioSource.clip);
}

}  // namespace kit
