#pragma once
// Clip and ClipManager: the sound manager's bounded cache of loaded sounds, most recently requested
// first, with reference counts. Referenced or loading sounds are never evicted.

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/sound/SoundBackend.h"

namespace kit {

class Clip {
  public:
    Clip(std::string name, std::string path, std::shared_ptr<SoundLoadRequest> request, bool useNativeAudio)
        : name_(std::move(name)),
          path_(std::move(path)),
          loadRequest_(std::move(request)),
          useNativeAudio_(useNativeAudio) {}

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    /// The load failure, once known.
    const std::optional<std::string>& Exception() const { return exception_; }
    /// The loaded sound, or null.
    const SoundAsset* AudioClip() const { return audioClip_ ? &*audioClip_ : nullptr; }
    bool Loading() const { return !audioClip_ && !exception_; }
    bool Referenced() const { return referenceCount > 0; }
    float Length() const { return audioClip_ ? audioClip_->length : 0; }
    bool UseNativeAudio() const { return useNativeAudio_; }

    /// Takes the finished load's result (once); logs a failure.
    void CheckLoad();
    bool LoadFinished() const { return loadRequest_ && loadRequest_->done; }

    int referenceCount = 0;
    std::list<Clip*>::iterator listNode;

  private:
    std::string name_, path_;
    std::shared_ptr<SoundLoadRequest> loadRequest_;
    bool useNativeAudio_;
    std::optional<std::string> exception_;
    std::optional<SoundAsset> audioClip_;
};

class ClipManager {
  public:
    /// `rootPath`: resource folder of the sounds ("" = the root).
    ClipManager(std::shared_ptr<SoundBackend> backend, const std::string& rootPath, int cacheSize);
    ~ClipManager();
    ClipManager(const ClipManager&) = delete;
    ClipManager& operator=(const ClipManager&) = delete;

    /// The cached clip of `name` (moved to the front), or a new one whose load starts now.
    Clip* Load(const std::string& name, bool useNativeAudio = false);
    /// Takes finished loads, then evicts least recently requested unreferenced clips over the size.
    void ManualUpdate(float deltaTime);
    /// Unloads every unreferenced clip that is not loading.
    void UnloadUnused();
    /// Drops one reference to `name`; unloads it when nothing holds it and it is not loading.
    void TryUnload(const std::string& name);
    bool IsLoading(const std::string& name) const;
    float GetClipLength(const std::string& name) const;
    int Count() const { return static_cast<int>(clips_.size()); }
    bool Contains(const std::string& name) const { return clips_.count(name) > 0; }
    /// Names from the most to the least recently requested.
    std::vector<std::string> RankedNames() const;
    void Dispose();

  private:
    void Unload(Clip* clip);

    std::shared_ptr<SoundBackend> backend_;
    std::map<std::string, std::unique_ptr<Clip>> clips_;
    std::list<Clip*> rankedClips_;
    int cacheSize_;
    std::string rootPath_;
};

}  // namespace kit
