/*
 * Replaces an object with moving pieces of its mesh. Shatter reads the mesh through the backend
 * hooks, gets its split from a cache keyed by mesh and fragment count, and takes a pooled object
 * for each piece. It places that object where the piece sat, stores body, cap and velocity on its
 * ShatterFragment and hands them to the hooks for display and physics; the target is switched off
 * last. Fragments are switched off rather than destroyed, which makes them free for the next Take.
 */
#include "engine/services/MeshShatter.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/services/MeshBackend.h"
#include "engine/services/MeshGeometry.h"

namespace engine {
namespace {

float GameRandom() { return Random::Value(); }

// Splitting is the costly part and breakables often share a mesh: keep the last splits per mesh.
struct SplitCache {
    // The mesh is held weakly so the cache does not keep it loaded; the pieces are shared, so a
    // caller's list outlives the entry's eviction.
    struct Entry {
        std::weak_ptr<const MeshData> mesh;
        int count;
        std::shared_ptr<const std::vector<MeshPiece>> pieces;
    };
    std::vector<Entry> entries;
    std::shared_ptr<const std::vector<MeshPiece>> Get(const std::shared_ptr<const MeshData>& mesh, int count) {
        std::erase_if(entries, [](const Entry& e) { return e.mesh.expired(); });
        for (auto& e : entries)
            if (e.mesh.lock() == mesh && e.count == count) return e.pieces;
        // Random cuts are made only on a miss, so objects that share a mesh and a count break into
        // the same shapes while the entry lasts.
        auto pieces = std::make_shared<const std::vector<MeshPiece>>(SplitMesh(*mesh, count, GameRandom));
        // At 16 entries the one added first goes; a hit does not move an entry back in line.
        if (entries.size() >= 16) entries.erase(entries.begin());
        entries.push_back({mesh, count, pieces});
        return pieces;
    }
};
SplitCache& Cache() {
    static SplitCache cache;
    return cache;
}

// The piece moved so its centre of volume is its origin (bodies spin about their middle).
std::shared_ptr<MeshData> Recentred(const MeshData& m, glm::vec3 centre) {
    auto out = std::make_shared<MeshData>(m);
    for (auto& p : out->positions) p -= centre;
    return out;
}

}  // namespace

MeshShatter::Settings& MeshShatter::Config() {
    static Settings settings;
    return settings;
}

std::vector<SceneObject*> MeshShatter::Shatter(SceneObject& target) {
    return Shatter(target, Config().fragments, Config().force);
}

std::vector<SceneObject*> MeshShatter::Shatter(SceneObject& target, int fragments, float force) {
    MeshBackend& backend = MeshBackend::Current();
    std::shared_ptr<const MeshData> mesh = backend.meshOf ? backend.meshOf(target) : nullptr;
    if (!mesh || mesh->indices.empty()) {
        Log::Warning("MeshShatter.Shatter: '" + target.Path() + "' shows no mesh; nothing to shatter");
        return {};
    }
    fragments = std::clamp(fragments, kMinFragments, kMaxFragments);
    if (!std::isfinite(force)) force = Config().force;
    auto pieces = Cache().Get(mesh, fragments);
    Transform& from = target.GetTransform();
    glm::vec3 centre = from.TransformPoint(MeshCentroid(*mesh));
    FragmentPool& pool = target.GetScene().GetSystem<FragmentPool>();
    std::vector<SceneObject*> made;
    for (const MeshPiece& piece : *pieces) {
        MeshData whole = MergePiece(piece);
        // Body and cap are both shifted by the centre of the merged piece, so they still meet at
        // the cut, and placing the object at that point puts the piece back where it sat.
        glm::vec3 local = MeshCentroid(whole);
        SceneObject* f = pool.Take();
        if (!f) break;
        Transform& t = f->GetTransform();
        t.SetPositionAndRotation(from.TransformPoint(local), from.Rotation());
        t.SetLocalScale(from.LossyScale());
        f->SetLayer(target.Layer());
        auto* frag = f->GetComponent<ShatterFragment>();
        frag->mesh = Recentred(piece.body, local);
        frag->cap = Recentred(piece.cap, local);
        glm::vec3 out = t.Position() - centre;
        // A piece centred on the mesh centre has no outward direction, and normalising a zero
        // vector would give NaN, so it gets a random one.
        glm::vec3 dir = glm::length(out) > 1e-5f ? glm::normalize(out) : Random::OnUnitSphere();
        frag->velocity = (dir + Random::InsideUnitSphere() * 0.3f) * force;
        if (backend.show) backend.show(*f, target, frag->mesh, frag->cap, nullptr);
        if (backend.addBody) backend.addBody(*f, *Recentred(whole, local), frag->velocity);
        made.push_back(f);
    }
    target.SetActive(false);
    return made;
}

void MeshShatter::DeactivateAllFragments() {
    if (Scene* s = Scene::Current()) DeactivateAllFragments(*s);
}
void MeshShatter::DeactivateAllFragments(Scene& scene) {
    if (auto* pool = scene.FindSystem<FragmentPool>()) pool->DeactivateAll();
}
int MeshShatter::ActiveFragments(Scene& scene) {
    auto* pool = scene.FindSystem<FragmentPool>();
    return pool ? pool->ActiveCount() : 0;
}

// --- pool ----------------------------------------------------------------------------------------

SceneObject* FragmentPool::Root() {
    if (!root_) root_ = Ref<SceneObject>(scene_.CreateObject("ShatterFragments"));
    return root_.Get();
}

SceneObject* FragmentPool::Take() {
    // Destroyed fragments are dropped first, because the loops below dereference entries without a
    // check.
    std::erase_if(fragments_, [](const Ref<SceneObject>& f) { return !f; });
    SceneObject* chosen = nullptr;
    for (auto& f : fragments_)
        if (!f->ActiveSelf()) {
            chosen = f.Get();
            break;
        }
    // The limit is at least 24, the most one shatter asks for, so a maxFragments of 10 still acts
    // as 24. As recycling takes the lowest serial, a shatter does not take back pieces it has just
    // placed.
    int limit = std::max(MeshShatter::kMaxFragments, MeshShatter::Config().maxFragments);
    if (!chosen && static_cast<int>(fragments_.size()) >= limit) {
        // Recycle the oldest fragment still flying.
        auto oldest = std::min_element(fragments_.begin(), fragments_.end(), [](auto& a, auto& b) {
            return a->template GetComponent<ShatterFragment>()->serial < b->template GetComponent<ShatterFragment>()->serial;
        });
        chosen = oldest->Get();
        chosen->SetActive(false);
    }
    if (!chosen) {
        SceneObject* root = Root();
        chosen = scene_.CreateObject("Fragment", &root->GetTransform());
        chosen->SetTag(MeshShatter::kFragmentTag);
        chosen->AddComponent<ShatterFragment>();
        fragments_.emplace_back(chosen);
    }
    // A reused fragment gets a new serial too, which puts it last in line for recycling.
    chosen->GetComponent<ShatterFragment>()->serial = ++serial_;
    chosen->SetActive(true);
    return chosen;
}

void FragmentPool::DeactivateAll() {
    for (auto& f : fragments_)
        if (f) f->SetActive(false);
}

int FragmentPool::ActiveCount() const {
    int n = 0;
    for (auto& f : fragments_)
        if (f && f->ActiveSelf()) ++n;
    return n;
}

void FragmentPool::ObjectDestroyed(SceneObject& object) {
    // The fragments are children of the root, so the list is dropped with it; the next Take builds
    // both anew.
    if (&object == root_.Get()) fragments_.clear();
}

}  // namespace engine
