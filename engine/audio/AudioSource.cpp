/*
 * Plays clips through voices owned by each source: one main voice for Play() and a small pool for
 * overlapping one-shots. Enabling a source or listener registers it with the scene's AudioSystem.
 * AudioSystem::Render() then places the listener and has each enabled source push its current
 * fields to its voices, so changes to volume, pitch or position reach sounds already playing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {
namespace {
constexpr size_t kMaxOneShots = 16;  // per source; the oldest gives way
// Shared by all listeners, in whichever scene.
float listenerVolume = 1;

// NaN and infinity become 0, since std::clamp would let NaN through to the gain.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

AudioSource::AudioSource() = default;
// Defined here because destroying the owned voices needs the complete Voice type.
AudioSource::~AudioSource() = default;

// Runs on every enable, so playOnAwake starts the clip again after a disable; Add() ignores a
// source already listed.
void AudioSource::OnEnable() {
    GetScene().GetSystem<AudioSystem>().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Gain is the product of two clamped factors: volume 0.5 with scale 0.5 gives 0.25. Spatial sound
// is a switch, not a mix: a blend of 0.5 is still flat, 0.6 is positioned. Looping is set for the
// main voice alone, so a looping source does not make its one-shots repeat.
void AudioSource::Apply(Voice& voice, float volumeScale, bool mainVoice) {
    voice.SetGain(mute ? 0 : Clamp01(volume) * Clamp01(volumeScale));
    voice.SetPitch(pitch);
    if (mainVoice) voice.SetLoop(loop);
    voice.SetSpatial(spatialBlend > 0.5f, GetTransform().Position(), minDistance, maxDistance);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource.Play: '" + Object().Path() + "' has no clip; set one before playing");
        return;
    }
    if (!main_) main_ = std::make_unique<Voice>();
    // Settings go in before playback starts, so the sound does not begin with stale gain or
    // position.
    Apply(*main_, 1, true);
    main_->Play(clip);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource.PlayOneShot: no clip given on '" + Object().Path() + "'");
        return;
    }
    OneShot* slot = nullptr;
    for (auto& s : oneShots_)
        if (!s.voice->Playing() && !s.voice->Paused()) {
            slot = &s;
            break;
        }
    if (!slot) {
        if (oneShots_.size() >= kMaxOneShots) {
            // Steal the one-shot that has played longest.
            auto oldest = std::max_element(
                oneShots_.begin(), oneShots_.end(),
                [](const OneShot& a, const OneShot& b) { return a.voice->Time() < b.voice->Time(); });
            // With all 16 slots busy, the largest play position loses: among 0.2, 1.5 and 0.9
            // seconds, the one at 1.5 is replaced. Paused slots count too.
            slot = &*oldest;
        } else {
            oneShots_.push_back({std::make_unique<Voice>(), 1});
            slot = &oneShots_.back();
        }
    }
    // Kept with the slot so Sync() can reapply the same scale while the sound plays.
    slot->volumeScale = volumeScale;
    slot->voice->SetLoop(false);
    Apply(*slot->voice, volumeScale, false);
    slot->voice->Play(std::move(oneShot));
}

void AudioSource::Stop() {
    if (main_) main_->Stop();
    for (auto& s : oneShots_) s.voice->Stop();
}

void AudioSource::Pause() {
    if (main_) main_->Pause();
    for (auto& s : oneShots_) s.voice->Pause();
}

void AudioSource::UnPause() {
    if (main_) main_->Resume();
    for (auto& s : oneShots_) s.voice->Resume();
}

bool AudioSource::IsPlaying() const { return (main_ && main_->Playing()) || PlayingOneShots() > 0; }

int AudioSource::PlayingOneShots() const {
    int n = 0;
    for (auto& s : oneShots_) n += s.voice->Playing() ? 1 : 0;
    return n;
}

float AudioSource::GetTime() const { return main_ ? main_->Time() : 0; }
// Before the first Play() there is no main voice, so the position is dropped, not remembered.
void AudioSource::SetTime(float seconds) {
    if (main_) main_->SetTime(seconds);
}

// Reapplies the fields to voices that hold a clip. Finished one-shots are stopped but their slots
// stay for PlayOneShot() to reuse; the main voice is not stopped here.
void AudioSource::Sync() {
    if (main_ && main_->Clip()) Apply(*main_, 1, true);
    for (auto& s : oneShots_) {
        if (!s.voice->Clip()) continue;
        if (!s.voice->Playing() && !s.voice->Paused())
            s.voice->Stop();  // finished: let go of the clip so it can unload
        else
            Apply(*s.voice, s.volumeScale, false);
    }
}

// --- listener ------------------------------------------------------------------------------------

void AudioListener::SetVolume(float volume) {
    listenerVolume = Clamp01(volume);
    AudioDevice::Get().SetListenerGain(listenerVolume);
}
float AudioListener::Volume() { return listenerVolume; }
void AudioListener::OnEnable() { GetScene().GetSystem<AudioSystem>().AddListener(*this); }

// --- system --------------------------------------------------------------------------------------

void AudioSystem::Add(AudioSource& source) {
    for (auto& s : sources_)
        if (s.Get() == &source) return;
    sources_.emplace_back(&source);
}

void AudioSystem::AddListener(AudioListener& listener) {
    for (auto& l : listeners_)
        if (l.Get() == &listener) return;
    listeners_.emplace_back(&listener);
}

// Dead references are erased before each loop, because the loops dereference without checking. The
// first enabled listener in registration order wins; with none, the listener stays where it was
// last placed.
void AudioSystem::Render() {
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    for (auto& l : listeners_) {
        if (!l->IsActiveAndEnabled()) continue;
        Transform& t = l->GetTransform();
        glm::vec3 p = t.Position(), f = t.Forward(), u = t.Up();
        AudioDevice::Get().SetListener(p.x, p.y, p.z, f.x, f.y, f.z, u.x, u.y, u.z);
        break;
    }
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (auto& s : sources_)
        if (s->IsActiveAndEnabled()) s->Sync();
}

}  // namespace engine
