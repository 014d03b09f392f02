/*
 * Takes one sound at a time through waiting, playing and fading, stepped by ManualUpdate.
 * RequestPlay takes a reference on the clip and leaves a pending request, which TryPlay turns into
 * playback once the delay is over and the load is done. Refresh then passes level changes to the
 * voice and notices when the sound ends. StopImmediately gives the reference back, which lets the
 * cache evict the clip.
 */
#include "kit/sound/Channel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "kit/sound/SoundManager.h"

namespace kit {

Channel::Channel(engine::SceneObject& object, std::unique_ptr<SoundVoice> voice, const double& clock)
    : object_(&object), voice_(std::move(voice)), clock_(clock) {}

Channel::~Channel() {
    if (clip_) clip_->referenceCount -= 1;
}

void Channel::ManualUpdate(float deltaTime, float modifier, float silenceDb) {
    if (paused_) return;
    if (playRequested_) TryPlay(deltaTime);
    if (!playing_) return;
    if (fadeSpeed_ != 0) {
        fadedVolume_ = std::clamp(fadedVolume_ + fadeSpeed_ * deltaTime, silenceDb, 0.0f);
        if (std::isnan(fadedVolume_)) fadedVolume_ = silenceDb;  // -inf speed times a zero step
        if (fadeSpeed_ < 0 && fadedVolume_ <= silenceDb) {
            StopImmediately();
            return;
        }
    }
    Refresh(modifier);
}

// The delay is tested as it stood before this step: 0.5 s with steps of 0.25 s starts on the third
// step. It also runs down while the clip is still loading.
void Channel::TryPlay(float deltaTime) {
    const float before = delay_;
    delay_ -= deltaTime;
    if (before > 0 || !clip_ || clip_->Loading()) return;
    playRequested_ = false;
    if (const SoundAsset* sound = clip_->AudioClip()) {
        voice_->SetSound(sound);
        voice_->Play();
        playing_ = true;
    }
}

void Channel::Refresh(float modifier) {
    if (voice_->IsPlaying()) {
        const float level = fadedVolume_ + modifier;
        if (level != volume_) {
            volume_ = level;
            voice_->SetVolume(SoundManager::FromDecibel(level));
        }
        // Until the position has moved, a voice that is not playing counts as not yet started, not
        // as ended.
        if (voice_->Time() != 0) actuallyStarted_ = true;
    } else if (actuallyStarted_) {
        StopImmediately();  // the sound ended on its own
    }
}

void Channel::RequestPlay(Clip* clip, float baseVolume, float modifier, bool loop, float pitch, float delay,
                          float fadeDuration, bool startWithPaused, float silenceDb) {
    if (!clip || clip->Exception()) return;
    // Even if this held the same clip, a count of zero here unloads nothing, because only
    // ClipManager's own calls act on it.
    StopImmediately();
    baseVolume_ = volume_ = baseVolume;
    voice_->SetLoop(loop);
    voice_->SetPitch(pitch);
    clip_ = clip;
    clip_->referenceCount += 1;
    playRequested_ = true;
    if (fadeDuration == 0) {
        fadeSpeed_ = 0;
        fadedVolume_ = baseVolume;
    } else {
        fadeSpeed_ = (baseVolume - silenceDb) / fadeDuration;
        fadedVolume_ = silenceDb;
    }
    voice_->SetVolume(SoundManager::FromDecibel(fadedVolume_ + modifier));
    delay_ = delay;
    paused_ = startWithPaused;
    // The zero-length step starts a loaded, undelayed, unpaused sound within this call.
    ManualUpdate(0, modifier, silenceDb);
    estimatedEndTime_ = loop ? kNever : clock_ + clip_->Length();
}

void Channel::StopImmediately() {
    voice_->Stop();
    if (clip_) clip_->referenceCount -= 1;
    clip_ = nullptr;
    playRequested_ = actuallyStarted_ = playing_ = false;
}

// The speed is based on the base volume, not the present level. From 0 dB to -80 dB in 2 s gives
// -40 dB/s, so a sound now at -40 dB stops after about 1 s.
void Channel::FadeOut(float duration, float silenceDb) {
    fadeSpeed_ =
        duration > 0 ? (silenceDb - baseVolume_) / duration : -std::numeric_limits<float>::infinity();
}

void Channel::Dispose() {
    StopImmediately();
    if (auto* object = object_.Get()) engine::Destroy(object);
    object_ = nullptr;
}

}  // namespace kit
