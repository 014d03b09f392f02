#pragma once
// SoundManager: the kit's sound player. Music on two alternating channels with fade-out, fade-in,
// overlap and queued ("reserved") tracks; effects on a fixed pool of channels with voice stealing.
// Levels are decibels; sounds load asynchronously by name into a bounded cache.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kit/sound/Channel.h"
#include "kit/sound/Clip.h"
#include "kit/sound/SoundBackend.h"

namespace kit {

class SoundManager : public engine::Typed<SoundManager, engine::Component> {
  public:
    /// PlaySe's result when nothing plays.
    static constexpr int kNoChannel = std::numeric_limits<int>::min() + 1;
    /// As an overlap: queue the new track after the current one.
    static constexpr float OverlapDurationUntilEnd = -std::numeric_limits<float>::infinity();

    // Scene-set fields.
    int seChannelCount = 4;
    float masterVolume = 0;  ///< dB
    float bgmVolume = 0;     ///< dB
    float seVolume = 0;      ///< dB
    bool muted = false;
    std::string assetRootPath;
    float silenceDb = -80;
    int clipCacheSize = 32;

    ~SoundManager() override;

    /// The started sound manager, or null.
    static SoundManager* Instance();

    /// Uses `backend` instead of SoundBackend::Default() (call before ManualStart).
    void SetBackend(std::shared_ptr<SoundBackend> backend) { backend_ = std::move(backend); }

    /// Creates the channels and the cache; sets Instance().
    void ManualStart();
    /// Steps loading, fades and queued music by `deltaTime` unscaled seconds.
    void ManualUpdate(float deltaTime);

    void PlayBgm(const std::string& name, float volume = 0, bool loop = true, float fadeOutDuration = 0,
                 float fadeInDuration = 0, float overlapDuration = 0, bool ignoreSame = true);
    void ReserveBgm(const std::string& name, float volume = 0, bool loop = true, float fadeInDuration = 0,
                    bool ignoreSame = true);
    void StopBgm(float fadeDuration);
    /// Returns the channel index, or kNoChannel.
    int PlaySe(const std::string& name, float volume = 0, bool loop = false, bool stopSame = false,
               float pitch = 1, float delay = 0, bool useNativeAudio = false);
    void StopSe(int channelIndex, float fadeDuration);
    void StopSe(const std::string& name, float fadeDuration);
    void StopAllLoopSe();
    void StopAllSe();
    /// Music fades out over 0.5 s (at once when `immediately`); effects stop at once.
    void StopAll(bool immediately);
    void SetSePitch(int channelIndex, float pitch);
    void SetSeVolume(int channelIndex, float volume);
    void Preload(const std::vector<std::string>& names, bool useNativeAudio = false);
    void Preload(const std::string& name, bool useNativeAudio = false);
    void UnloadUnused();
    bool IsClipLoading(const std::string& name) const;
    bool IsAnyClipLoading(const std::vector<std::string>& names) const;

    bool Muted() const { return muted; }
    void SetMuted(bool value) { muted = value; }
    float MasterVolume() const { return masterVolume; }
    void SetMasterVolume(float value) { masterVolume = value; }
    bool BgmPlaying() const;
    bool BgmLooping() const;
    /// The current track's name, or "".
    std::string BgmName() const;

    /// 20 log10(value) for value > 0, else the lowest float.
    static float ToDecibel(float value);
    static float FromDecibel(float decibel);

    void Dispose();
    void OnDestroy() override;

    // Inspection (tests, debug views).
    Channel& SeChannel(int index) { return *seChannels_[static_cast<size_t>(index)]; }
    Channel& BgmChannel(int index) { return *bgmChannels_[static_cast<size_t>(index)]; }
    int NextBgmChannelIndex() const { return nextBgmChannelIndex_; }
    bool BgmReserved() const { return bgmReserved_; }
    ClipManager* Clips() const { return clipManager_.get(); }
    /// Seconds the manager has been stepped.
    double Clock() const { return clock_; }

  private:
    std::unique_ptr<Channel> MakeChannel(const std::string& name);
    bool ValidSe(int index) const { return index >= 0 && index < static_cast<int>(seChannels_.size()); }

    std::shared_ptr<SoundBackend> backend_;
    // Declared before the channels so that channels, which hold clips, go first.
    std::unique_ptr<ClipManager> clipManager_;
    std::vector<std::unique_ptr<Channel>> seChannels_, bgmChannels_;
    int nextBgmChannelIndex_ = 0;
    bool bgmReserved_ = false;
    double clock_ = 0;
};

}  // namespace kit
