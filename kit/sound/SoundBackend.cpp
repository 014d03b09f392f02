#include "kit/sound/SoundBackend.h"

#include "engine/core/Log.h"

namespace kit {
namespace {

class SilentVoice : public SoundVoice {
  public:
    void SetSound(const SoundAsset*) override {}
    void Play() override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }
    float Time() const override { return 0; }
    void SetLoop(bool loop) override { loop_ = loop; }
    bool Loop() const override { return loop_; }
    void SetPitch(float) override {}
    void SetVolume(float) override {}

  private:
    bool loop_ = false;
};

/// Until an audio back-end is bound: finds no sound and plays nothing.
class SilentBackend : public SoundBackend {
  public:
    std::shared_ptr<SoundLoadRequest> LoadAsync(const std::string&) override {
        auto request = std::make_shared<SoundLoadRequest>();
        request->done = true;
        return request;
    }
    void Unload(const std::string&) override {}
    std::unique_ptr<SoundVoice> CreateVoice(engine::SceneObject&) override {
        return std::make_unique<SilentVoice>();
    }
};

std::shared_ptr<SoundBackend>& Slot() {
    static std::shared_ptr<SoundBackend> backend;
    return backend;
}

}  // namespace

std::shared_ptr<SoundBackend> SoundBackend::Default() {
    if (!Slot()) {
        engine::Log::Warning("SoundBackend: no audio back-end bound; the sound manager stays silent");
        Slot() = std::make_shared<SilentBackend>();
    }
    return Slot();
}

void SoundBackend::SetDefault(std::shared_ptr<SoundBackend> backend) { Slot() = std::move(backend); }

}  // namespace kit
