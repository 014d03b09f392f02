/*
 * Drives one OpenAL source or, when source_ is 0, works out the play position from the unscaled
 * clock. Play sets an anchor, made of an offset and a clock reading; Pause, Resume, SetTime and
 * SetPitch update it so that the position carries on from the right place. Loop and pitch belong
 * to the voice and outlast the clip.
 */
#include "engine/audio/Voice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"

namespace engine {

Voice::Voice(bool useDevice) {
    if (useDevice) source_ = AudioDevice::Get().CreateSource();
}
Voice::~Voice() { AudioDevice::Get().DeleteSource(source_); }

double Voice::ClockTime() const { return Time::UnscaledSeconds(); }

void Voice::Play(std::shared_ptr<const AudioClip> clip, float offset) {
    // Runs before the null check, so playing a null clip leaves the voice stopped.
    Stop();
    if (!clip) return;
    clip_ = std::move(clip);
    started_ = true;
    paused_ = false;
    float length = clip_->Length();
    // NaN needs its own test because it would pass through clamp unchanged.
    offset = std::isfinite(offset) ? std::clamp(offset, 0.0f, length) : 0;
    startClock_ = ClockTime();
    startOffset_ = offset;
    if (source_) {
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(clip_->Buffer()));
        alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
        alSourcef(source_, AL_SEC_OFFSET, offset);
        alSourcePlay(source_);
    }
}

void Voice::Stop() {
    if (source_ && clip_) {
        alSourceStop(source_);
        // Detached before the clip is released, as OpenAL refuses to delete a buffer that a source
        // still holds.
        alSourcei(source_, AL_BUFFER, 0);
    }
    clip_.reset();
    started_ = false;
    paused_ = false;
}

void Voice::Pause() {
    if (!Playing()) return;
    // Read before paused_ is set, while Time() still counts the running clock; a looping clip
    // stores its wrapped position.
    startOffset_ = Time();
    paused_ = true;
    if (source_) alSourcePause(source_);
}

void Voice::Resume() {
    if (!paused_ || !clip_) return;
    paused_ = false;
    // Restarting the clock skips the pause: paused at 3 s for 10 s, it goes on from 3 s.
    startClock_ = ClockTime();
    if (source_) alSourcePlay(source_);
}

bool Voice::Playing() const {
    if (!clip_ || !started_ || paused_) return false;
    if (source_) {
        ALint state = 0;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    // A silent 2 s clip started at 0 with pitch 2 ends after 1 s.
    return loop_ || startOffset_ + (ClockTime() - startClock_) * pitch_ < clip_->Length();
}

float Voice::Time() const {
    if (!clip_) return 0;
    float length = clip_->Length();
    if (source_) {
        ALfloat seconds = 0;
        alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    double t = paused_ ? startOffset_ : startOffset_ + (ClockTime() - startClock_) * pitch_;
    // 7 s into a looping 3 s clip reads 1 s; the length test keeps fmod from dividing by zero.
    if (loop_ && length > 0) return static_cast<float>(std::fmod(t, length));
    return static_cast<float>(std::min<double>(t, length));
}

void Voice::SetTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    seconds = std::clamp(seconds, 0.0f, clip_->Length());
    startOffset_ = seconds;
    startClock_ = ClockTime();
    if (source_) alSourcef(source_, AL_SEC_OFFSET, seconds);
}

void Voice::SetGain(float gain) {
    if (source_) alSourcef(source_, AL_GAIN, std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f);
}

void Voice::SetPitch(float pitch) {
    pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 4.0f) : 1.0f;
    if (pitch == pitch_) return;
    if (clip_ && !paused_) {  // keep the silent clock continuous
        // Time so far is counted at the old pitch: 2 s at pitch 1, then 1 s at pitch 2, gives 4 s,
        // not 6.
        startOffset_ = startOffset_ + (ClockTime() - startClock_) * pitch_;
        startClock_ = ClockTime();
    }
    pitch_ = pitch;
    if (source_) alSourcef(source_, AL_PITCH, pitch);
}

void Voice::SetLoop(bool loop) {
    loop_ = loop;
    if (source_) alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Voice::SetSpatial(bool spatial, glm::vec3 p, float minDistance, float maxDistance) {
    if (!source_) return;
    // In 2D the source is placed relative to the listener, so position 0 is at the ear.
    alSourcei(source_, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (spatial) {
        // OpenAL is right-handed, hence the flipped z.
        alSource3f(source_, AL_POSITION, p.x, p.y, -p.z);
        alSourcef(source_, AL_REFERENCE_DISTANCE, std::max(0.01f, minDistance));
        alSourcef(source_, AL_MAX_DISTANCE, std::max(minDistance, maxDistance));
    } else {
        alSource3f(source_, AL_POSITION, 0, 0, 0);
    }
}

}  // namespace engine
