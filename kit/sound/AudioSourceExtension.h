#pragma once
// Effects the game plays through audio sources on its own objects.

namespace engine {
class AudioSource;
}

namespace kit {

struct AudioSourceExtension {
    /// Plays the source's own clip once over whatever it plays, at a uniform random pitch in
    /// [minPitch, maxPitch].
    static void PlaySeClip(engine::AudioSource& audioSource, float minPitch, float maxPitch);
};

}  // namespace kit
