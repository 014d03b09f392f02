/*
 * Describes SoundManager's settings to the engine's reflection by pairing each text name with a
 * member pointer; template data must spell these quoted names exactly, so renaming one breaks the
 * templates that set it.
 */
#include "kit/sound/SoundTypes.h"

#include "engine/assets/Reflection.h"
#include "kit/sound/SoundManager.h"

namespace kit {

void RegisterKitSoundTypes() {
    engine::TypeBuilder<SoundManager>("SoundManager")
        .Field("seChannelCount", &SoundManager::seChannelCount)
        .Field("masterVolume", &SoundManager::masterVolume)
        .Field("bgmVolume", &SoundManager::bgmVolume)
        .Field("seVolume", &SoundManager::seVolume)
        .Field("muted", &SoundManager::muted)
        .Field("assetRootPath", &SoundManager::assetRootPath)
        .Field("silenceDb", &SoundManager::silenceDb)
        .Field("clipCacheSize", &SoundManager::clipCacheSize);
}

}  // namespace kit
