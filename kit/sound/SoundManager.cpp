/*
 * Hands play, stop and volume requests to a pool of effect channels and a pair of music channels,
 * and gets their clips from a ClipManager. ManualStart has to come first: before it, and again
 * after Dispose, the play, preload and update calls return at once. Music alternates between its
 * two channels: nextBgmChannelIndex_ is where the next track goes, and 1 minus it is the current
 * one. Levels are summed in decibels, and a sound whose sum is at or below silenceDb is not
 * started.
 */
#include "kit/sound/SoundManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace kit {
namespace {

SoundManager*& InstanceSlot() {
    static SoundManager* instance = nullptr;
    return instance;
}

}  // namespace

SoundManager::~SoundManager() {
    // A manager started later has taken the slot over; the check keeps an older one from clearing
    // it.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

SoundManager* SoundManager::Instance() { return InstanceSlot(); }

float SoundManager::ToDecibel(float value) {
    // 1 gives 0 dB and 0.1 gives -20 dB. Zero, negative and NaN values fail the test, as log10 has
    // no finite result for them.
    return value > 0 ? 20.0f * std::log10(value) : std::numeric_limits<float>::lowest();
}

// -20 dB gives 10^-1 = 0.1. The lowest float, which stands for silence, underflows to 0.
float SoundManager::FromDecibel(float decibel) { return std::pow(10.0f, decibel / 20.0f); }

std::unique_ptr<Channel> SoundManager::MakeChannel(const std::string& name) {
    engine::SceneObject* child = GetScene().CreateObject(name, &GetTransform());
    return std::make_unique<Channel>(*child, backend_->CreateVoice(*child), clock_);
}

void SoundManager::ManualStart() {
    // clipManager_ doubles as the started flag, so a second call adds no more channels. The
    // channel count, root path and cache size are read only here; later changes to them wait for a
    // Dispose and a new start.
    if (clipManager_) return;
    if (!backend_) backend_ = SoundBackend::Default();
    bgmChannels_.push_back(MakeChannel("BgmChannel0"));
    bgmChannels_.push_back(MakeChannel("BgmChannel1"));
    for (int i = 0; i < seChannelCount; ++i)
        seChannels_.push_back(MakeChannel("SeChannel" + std::to_string(i)));
    clipManager_ = std::make_unique<ClipManager>(backend_, assetRootPath, clipCacheSize);
    InstanceSlot() = this;
}

void SoundManager::ManualUpdate(float deltaTime) {
    if (!clipManager_) return;
    clock_ += deltaTime;
    // Runs before the channels are stepped, so they see loads that finished by this update.
    clipManager_->ManualUpdate(deltaTime);
    for (auto& channel : seChannels_) channel->ManualUpdate(deltaTime, masterVolume + seVolume, silenceDb);
    for (auto& channel : bgmChannels_) channel->ManualUpdate(deltaTime, masterVolume + bgmVolume, silenceDb);
    // PlayBgm has already flipped the index, so the "next" channel is the one with the old track.
    // Once that is idle, the held track on the other channel is released.
    if (bgmReserved_ && !bgmChannels_[static_cast<size_t>(nextBgmChannelIndex_)]->Busy()) {
        bgmChannels_[static_cast<size_t>(1 - nextBgmChannelIndex_)]->SetPaused(false);
        bgmReserved_ = false;
    }
}

void SoundManager::PlayBgm(const std::string& name, float volume, bool loop, float fadeOut, float fadeIn,
                           float overlap, bool ignoreSame) {
    if (!clipManager_ || muted || silenceDb >= masterVolume + bgmVolume + volume) return;
    if (ignoreSame && name == BgmName()) return;
    Channel& current = *bgmChannels_[static_cast<size_t>(1 - nextBgmChannelIndex_)];
    // The queue request is an infinite value, so it is replaced by 0 before it can reach the delay
    // sum below.
    if (overlap == OverlapDurationUntilEnd) {
        bgmReserved_ = true;
        overlap = 0;
        fadeOut = 0;
    } else {
        bgmReserved_ = false;
        if (current.Busy()) {
            current.FadeOut(fadeOut, silenceDb);
        } else {
            // With nothing to fade there is nothing to overlap. A negative overlap stays and still
            // delays the start: -1 gives a delay of 1 s.
            if (overlap > 0) overlap = 0;
            fadeOut = 0;
        }
    }
    if (!name.empty()) {
        Clip* clip = clipManager_->Load(name);
        // The start delay is fadeOut - overlap: a 2 s fade with 0.5 s of overlap starts the new
        // track after 1.5 s. A reserved track is requested paused.
        bgmChannels_[static_cast<size_t>(nextBgmChannelIndex_)]->RequestPlay(
            clip, volume, bgmVolume + masterVolume, loop, 1, fadeOut - overlap, fadeIn, bgmReserved_,
            silenceDb);
    }
    // Flips even for an empty name, which only fades out the current track.
    nextBgmChannelIndex_ = 1 - nextBgmChannelIndex_;
}

void SoundManager::ReserveBgm(const std::string& name, float volume, bool loop, float fadeIn,
                              bool ignoreSame) {
    if (muted || silenceDb >= masterVolume + bgmVolume + volume) return;
    PlayBgm(name, volume, loop, 0, fadeIn, OverlapDurationUntilEnd, ignoreSame);
}

void SoundManager::StopBgm(float fadeDuration) {
    if (!clipManager_) return;
    bgmReserved_ = false;
    Channel& current = *bgmChannels_[static_cast<size_t>(1 - nextBgmChannelIndex_)];
    if (current.Busy()) current.FadeOut(fadeDuration, silenceDb);
    // From here BgmName and PlayBgm's ignoreSame look at the other channel, not at the one fading
    // out.
    nextBgmChannelIndex_ = 1 - nextBgmChannelIndex_;
}

int SoundManager::PlaySe(const std::string& name, float volume, bool loop, bool stopSame, float pitch,
                         float delay, bool useNativeAudio) {
    if (!clipManager_ || muted || silenceDb >= masterVolume + seVolume + volume) return kNoChannel;
    // In order of preference: a channel already playing this name (with stopSame), the first idle
    // one, then the busy one that ends soonest. The loop runs on past an idle channel because a
    // later one may still match the name.
    int chosen = -1, firstIdle = -1, earliest = -1;
    double earliestEnd = Channel::kNever;
    for (int i = 0; i < static_cast<int>(seChannels_.size()); ++i) {
        Channel& channel = *seChannels_[static_cast<size_t>(i)];
        if (channel.Busy()) {
            if (stopSame && channel.ClipName() == name) {
                channel.StopImmediately();
                chosen = i;
                break;
            }
            // Strictly less, so a channel whose end is kNever is not stolen, and of two equal ends
            // the lower index wins. Ends of 3.2, 2.5, kNever and 2.5 give channel 1.
            if (channel.EstimatedEndTime() < earliestEnd) {
                earliestEnd = channel.EstimatedEndTime();
                earliest = i;
            }
        } else if (firstIdle < 0) {
            firstIdle = i;
        }
    }
    if (chosen < 0) chosen = firstIdle >= 0 ? firstIdle : earliest;
    if (chosen < 0) return kNoChannel;  // every channel holds a loop
    Clip* clip = clipManager_->Load(name, useNativeAudio);
    seChannels_[static_cast<size_t>(chosen)]->RequestPlay(clip, volume, seVolume + masterVolume, loop, pitch,
                                                          delay, 0, false, silenceDb);
    return chosen;
}

// The index means the channel, not the sound: once the channel is reused, this fades the newer
// sound. PlaySe's kNoChannel is negative and is ignored.
void SoundManager::StopSe(int channelIndex, float fadeDuration) {
    if (ValidSe(channelIndex))
        seChannels_[static_cast<size_t>(channelIndex)]->FadeOut(fadeDuration, silenceDb);
}

void SoundManager::StopSe(const std::string& name, float fadeDuration) {
    for (auto& channel : seChannels_)
        if (channel->Busy() && channel->ClipName() == name) channel->FadeOut(fadeDuration, silenceDb);
}

void SoundManager::StopAllLoopSe() {
    for (auto& channel : seChannels_)
        if (channel->Busy() && channel->Looping()) channel->StopImmediately();
}

void SoundManager::StopAllSe() {
    for (auto& channel : seChannels_) channel->StopImmediately();
}

void SoundManager::StopAll(bool immediately) {
    // Without this, the next ManualUpdate could release a track that was just stopped.
    bgmReserved_ = false;
    for (auto& channel : bgmChannels_) {
        // A held (reserved) track never started; it cannot fade, so it goes at once.
        if (immediately || channel->Paused())
            channel->StopImmediately();
        else if (channel->Busy())
            channel->FadeOut(0.5f, silenceDb);
    }
    StopAllSe();
}

void SoundManager::SetSePitch(int channelIndex, float pitch) {
    if (ValidSe(channelIndex)) seChannels_[static_cast<size_t>(channelIndex)]->SetPitch(pitch);
}

void SoundManager::SetSeVolume(int channelIndex, float volume) {
    if (ValidSe(channelIndex)) seChannels_[static_cast<size_t>(channelIndex)]->SetFadedVolume(volume);
}

void SoundManager::Preload(const std::vector<std::string>& names, bool useNativeAudio) {
    for (auto& name : names) Preload(name, useNativeAudio);
}

void SoundManager::Preload(const std::string& name, bool useNativeAudio) {
    // The returned clip is dropped without taking a reference, so a preloaded clip can be evicted
    // again when the cache is over its size.
    if (clipManager_) clipManager_->Load(name, useNativeAudio);
}

void SoundManager::UnloadUnused() {
    if (clipManager_) clipManager_->UnloadUnused();
}

bool SoundManager::IsClipLoading(const std::string& name) const {
    return clipManager_ && clipManager_->IsLoading(name);
}

bool SoundManager::IsAnyClipLoading(const std::vector<std::string>& names) const {
    for (auto& name : names)
        if (IsClipLoading(name)) return true;
    return false;
}

bool SoundManager::BgmPlaying() const {
    // Looks at both channels, so a track still fading out counts too; BgmLooping asks only the
    // current one.
    for (auto& channel : bgmChannels_)
        if (channel->Playing()) return true;
    return false;
}

bool SoundManager::BgmLooping() const {
    if (bgmChannels_.empty()) return false;
    const Channel& current = *bgmChannels_[static_cast<size_t>(1 - nextBgmChannelIndex_)];
    return current.Playing() && const_cast<Channel&>(current).Looping();
}

std::string SoundManager::BgmName() const {
    if (bgmChannels_.empty()) return {};
    return bgmChannels_[static_cast<size_t>(1 - nextBgmChannelIndex_)]->ClipName();
}

void SoundManager::Dispose() {
    // Channels hold clips, so they go while the ClipManager that owns those clips still exists. A
    // repeated call finds empty lists and a null manager and does nothing.
    for (auto& channel : bgmChannels_) channel->Dispose();
    for (auto& channel : seChannels_) channel->Dispose();
    bgmChannels_.clear();
    seChannels_.clear();
    if (clipManager_) clipManager_->Dispose();
    clipManager_.reset();
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

void SoundManager::OnDestroy() { Dispose(); }

}  // namespace kit
