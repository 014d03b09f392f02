/*
 * Opens a single OpenAL output for the process, and turns buffer, source and listener requests
 * into OpenAL calls. The first Get() runs the constructor, which either stores a device and
 * context or leaves the silent-clock defaults in place. The calls that touch OpenAL first check
 * that backend, so without an output they do nothing or return id 0. Close() switches back to the
 * silent state, which keeps late Delete calls harmless.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A playback device node or a sound server socket: otherwise OpenAL's real backends only fail noisily.
bool HasSoundOutput() {
    namespace fs = std::filesystem;
    // The error_code overloads keep a missing or unreadable path from throwing; it just counts as
    // no output.
    std::error_code ec;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        if (fs::exists(fs::path(run) / "pulse" / "native", ec) ||
            fs::exists(fs::path(run) / "pipewire-0", ec))
            return true;
    }
    for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        // ALSA names playback nodes like pcmC0D0p and capture nodes like pcmC0D0c, so the last
        // letter tells a speaker from a microphone.
        if (n.rfind("pcm", 0) == 0 && !n.empty() && n.back() == 'p') return true;
    }
    return false;
}

}  // namespace

AudioDevice& AudioDevice::Get() {
    // Lives for the process (clips may outlive scenes); the output is closed at exit, after which the
    // last clips and voices to go find the silent clock and release nothing.
    static AudioDevice* device = [] {
        auto* d = new AudioDevice();
        // The device is allocated with new and not deleted, so objects destroyed after this
        // handler can still call Get().
        std::atexit([] { Get().Close(); });
        return d;
    }();
    return *device;
}

void AudioDevice::Close() {
    if (!UsesOpenAL()) return;
    // Order matters: a context has to stop being current before it is destroyed, and a device
    // closes only once its contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
    context_ = device_ = nullptr;
    backend_ = Backend::SilentClock;
    deviceName_ = "silent clock";
}

AudioDevice::AudioDevice() {
    // OpenAL Soft reads ALSOFT_DRIVERS once, at its first call, so the choice is made before it.
    if (!std::getenv("ALSOFT_DRIVERS") && !HasSoundOutput()) {
        setenv("ALSOFT_DRIVERS", "null", 0);
        Log::Info("Audio: no sound device found; using OpenAL Soft's null output (sounds play silently)");
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        Log::Warning(
            "Audio: OpenAL could not open an output; sounds play silently on a clock "
            "(set ALSOFT_DRIVERS=null to use OpenAL Soft's null output)");
        // The member initialisers already describe the silent clock, so nothing needs setting
        // here.
        return;
    }
    device_ = device;
    context_ = context;
    backend_ = Backend::OpenAL;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "OpenAL";
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

void AudioDevice::SetListenerGain(float gain) {
    // OpenAL rejects a negative gain, so it becomes 0; values above 1 pass through.
    if (UsesOpenAL()) alListenerf(AL_GAIN, gain < 0 ? 0 : gain);
}

uint32_t AudioDevice::CreateBuffer(const AudioClip& clip) {
    if (!UsesOpenAL() || clip.samples.empty()) return 0;
    ALuint buffer = 0;
    // Clears any older error, so the check below reports only on the two calls between.
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.frequency);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: could not make a playback buffer for '" + clip.name + "'");
        // Generation may have worked and only the upload failed, so the id is released here.
        if (buffer) alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void AudioDevice::DeleteBuffer(uint32_t buffer) {
    if (UsesOpenAL() && buffer) {
        ALuint b = buffer;
        alDeleteBuffers(1, &b);
    }
}

uint32_t AudioDevice::CreateSource() {
    if (!UsesOpenAL()) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Audio: out of OpenAL sources; a sound plays silently");
        return 0;
    }
    return source;
}

void AudioDevice::DeleteSource(uint32_t source) {
    if (UsesOpenAL() && source) {
        ALuint s = source;
        alSourceStop(s);
        // OpenAL refuses to delete a buffer still attached to a source, so detach it first.
        alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(1, &s);
    }
}

void AudioDevice::SetListener(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                              float uz) {
    if (!UsesOpenAL()) return;
    // OpenAL is right-handed: flip z.
    alListener3f(AL_POSITION, px, py, -pz);
    // Forward first, then up: a forward of (0, 0, 1) is sent as (0, 0, -1).
    ALfloat orientation[6] = {fx, fy, -fz, ux, uy, -uz};
    alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace engine
