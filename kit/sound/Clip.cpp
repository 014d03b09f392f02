/*
 * Caches sounds by name: a map owns the clips, and a list of pointers to the same clips keeps the
 * order of requests. Load starts a back-end request, and ManualUpdate polls it through CheckLoad
 * until the clip holds either a sound or an error. Reference counts are changed from outside by
 * the channels, and eviction reads them.
 */
#include "kit/sound/Clip.h"

#include "engine/core/Log.h"

namespace kit {

void Clip::CheckLoad() {
    if (!Loading() || !LoadFinished()) return;
    if (!loadRequest_->found)
        exception_ = "can't load asset name=" + name_;
    else if (!loadRequest_->isSound)
        exception_ = "the asset is not AudioClip type=" + loadRequest_->typeName;
    else
        audioClip_ = loadRequest_->sound;
    if (exception_) engine::Log::Exception(*exception_, "kit::ClipManager::ManualUpdate");
}

ClipManager::ClipManager(std::shared_ptr<SoundBackend> backend, const std::string& rootPath, int cacheSize)
    : backend_(std::move(backend)),
      cacheSize_(cacheSize),
      rootPath_(rootPath.empty() ? "" : rootPath + "/") {}

ClipManager::~ClipManager() { Dispose(); }

// A clip whose load failed stays cached and is returned as it is, so the load is not tried again
// until the clip has been evicted. The cache may exceed its size until the next ManualUpdate.
Clip* ClipManager::Load(const std::string& name, bool useNativeAudio) {
    if (auto it = clips_.find(name); it != clips_.end()) {
        Clip* clip = it->second.get();
        // Splicing moves the node without invalidating iterators, so the clip's listNode still
        // holds.
        rankedClips_.splice(rankedClips_.begin(), rankedClips_, clip->listNode);
        return clip;
    }
    std::string path = rootPath_ + name;
    auto clip = std::make_unique<Clip>(name, path, backend_->LoadAsync(path), useNativeAudio);
    Clip* raw = clip.get();
    rankedClips_.push_front(raw);
    raw->listNode = rankedClips_.begin();
    clips_.emplace(name, std::move(clip));
    raw->CheckLoad();  // a back-end may answer at once
    return raw;
}

void ClipManager::ManualUpdate(float /*deltaTime*/) {
    for (Clip* clip : rankedClips_) clip->CheckLoad();
    if (static_cast<int>(rankedClips_.size()) <= cacheSize_) return;
    // Walks from the least recent end. With size 2 and the order A B C D, where D is referenced, D
    // is skipped, C and B go, and A D remain. If too few clips can go, the cache stays over its
    // size.
    for (auto it = rankedClips_.end();
         it != rankedClips_.begin() && static_cast<int>(rankedClips_.size()) > cacheSize_;) {
        --it;
        Clip* clip = *it;
        if (clip->Referenced() || clip->Loading()) continue;
        it = std::next(it);  // stays valid: it points past the erased node
        Unload(clip);
    }
}

void ClipManager::UnloadUnused() {
    for (auto it = rankedClips_.begin(); it != rankedClips_.end();) {
        // The iterator moves on before Unload erases the node it came from.
        Clip* clip = *it++;
        if (!clip->Referenced() && !clip->Loading()) Unload(clip);
    }
}

void ClipManager::TryUnload(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) return;
    Clip* clip = it->second.get();
    clip->referenceCount -= 1;
    if (clip->referenceCount <= 0 && !clip->Loading()) Unload(clip);
}

void ClipManager::Unload(Clip* clip) {
    rankedClips_.erase(clip->listNode);
    if (clip->LoadFinished() && clip->AudioClip()) backend_->Unload(clip->Path());
    // The map owns the clip, so this deletes it and has to come last.
    clips_.erase(clip->Name());
}

bool ClipManager::IsLoading(const std::string& name) const {
    auto it = clips_.find(name);
    return it != clips_.end() && it->second->Loading();
}

float ClipManager::GetClipLength(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? 0 : it->second->Length();
}

std::vector<std::string> ClipManager::RankedNames() const {
    std::vector<std::string> names;
    for (const Clip* clip : rankedClips_) names.push_back(clip->Name());
    return names;
}

// Reference counts are ignored here, so holders must have let go of their clips first. A second
// call finds nothing left to unload.
void ClipManager::Dispose() {
    for (Clip* clip : rankedClips_)
        if (clip->AudioClip() && backend_) backend_->Unload(clip->Path());
    rankedClips_.clear();
    clips_.clear();
}

}  // namespace kit
