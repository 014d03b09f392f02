/*
 * Connects the sound code to the engine: loads become polled SoundLoadRequest objects, and voices
 * become AudioSource components. LoadAsync returns its request at once and a callback fills it in
 * later; the resulting asset handle comes back through a voice's SetSound. One shared slot holds
 * the process-wide back-end.
 */
#include "kit/sound/SoundBackend.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

namespace kit {
namespace {

/// A voice is an AudioSource on the channel's own object.
class EngineVoice : public SoundVoice {
  public:
    // The source belongs to the scene object and is held only through a Ref. Once that is empty,
    // setters do nothing, IsPlaying() is false and Time() is 0, so a channel can still call its
    // voice.
    explicit EngineVoice(engine::SceneObject& owner) : source_(owner.AddComponent<engine::AudioSource>()) {}
    // The handle has lost its type and the cast is unchecked, so it must come from an AudioClip,
    // as the ones LoadAsync stores do. The source then shares ownership of the clip.
    void SetSound(const SoundAsset* sound) override {
        if (auto* s = source_.Get())
            s->clip = sound ? std::static_pointer_cast<const engine::AudioClip>(sound->handle) : nullptr;
    }
    void Play() override {
        if (auto* s = source_.Get()) s->Play();
    }
    void Stop() override {
        if (auto* s = source_.Get()) s->Stop();
    }
    bool IsPlaying() const override { return source_ && source_->IsPlaying(); }
    float Time() const override { return source_ ? source_->GetTime() : 0; }
    void SetLoop(bool loop) override {
        if (auto* s = source_.Get()) s->loop = loop;
    }
    bool Loop() const override { return source_ && source_->loop; }
    void SetPitch(float pitch) override {
        if (auto* s = source_.Get()) s->pitch = pitch;
    }
    void SetVolume(float volume) override {
        if (auto* s = source_.Get()) s->volume = volume;
    }

  private:
    engine::Ref<engine::AudioSource> source_;
};

/// Loads sounds through the engine's asset loader.
class EngineSoundBackend : public SoundBackend {
  public:
    std::shared_ptr<SoundLoadRequest> LoadAsync(const std::string& path) override {
        auto request = std::make_shared<SoundLoadRequest>();
        if (std::string why = engine::Resources::CheckPath(path); !why.empty()) {
            request->done = true;  // refused paths count as missing
            return request;
        }
        // The callback must not keep the request alive: if its clip has been dropped in the
        // meantime, the lock fails and the result is discarded.
        std::weak_ptr<SoundLoadRequest> weak = request;
        engine::Resources::LoadAsync<engine::AudioClip>(
            path, [weak, path](std::shared_ptr<const engine::AudioClip> clip) {
                auto r = weak.lock();
                if (!r) return;
                r->done = true;
                if (clip) {
                    // Both flags are needed, since Clip::CheckLoad reports a failure if either is
                    // false. A text asset sets only the first, which gives the wrong-type message
                    // instead of the missing one.
                    r->found = r->isSound = true;
                    r->sound = SoundAsset{clip, clip->Length()};
                } else if (engine::Resources::FileOf<engine::TextAsset>(path)) {
                    r->found = true;
                    r->typeName = "TextAsset";
                }
            });
        return request;
    }
    void Unload(const std::string& path) override { engine::Resources::Unload(path); }
    std::unique_ptr<SoundVoice> CreateVoice(engine::SceneObject& owner) override {
        return std::make_unique<EngineVoice>(owner);
    }
};

// A function-local static is built on first use, so it does not depend on the initialization order
// of other files.
std::shared_ptr<SoundBackend>& Slot() {
    static std::shared_ptr<SoundBackend> backend;
    return backend;
}

}  // namespace

// Created on first demand. After SetDefault(nullptr) the next call makes a new engine back-end,
// while managers that already took one keep theirs.
std::shared_ptr<SoundBackend> SoundBackend::Default() {
    if (!Slot()) Slot() = std::make_shared<EngineSoundBackend>();
    return Slot();
}

void SoundBackend::SetDefault(std::shared_ptr<SoundBackend> backend) { Slot() = std::move(backend); }

}  // namespace kit
