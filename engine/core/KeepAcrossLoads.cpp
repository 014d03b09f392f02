#include "engine/core/KeepAcrossLoads.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

/// The kept objects of one scene; destroyed ones read null and are dropped on the next change.
class KeptObjects : public SceneSystem {
  public:
    explicit KeptObjects(Scene& scene) : SceneSystem(scene) {}

    void Add(SceneObject& object) {
        std::erase_if(kept_, [](const Ref<SceneObject>& o) { return !o; });
        if (Contains(object)) return;
        kept_.emplace_back(&object);
        toMove_.emplace_back(&object);
    }
    bool Contains(const SceneObject& object) const {
        return std::any_of(kept_.begin(), kept_.end(),
                           [&](const Ref<SceneObject>& o) { return o.Get() == &object; });
    }
    // Both run before the frame's destroys; whichever comes first after the call moves the objects.
    void FrameUpdate() override { MoveToRoot(); }
    void Render() override { MoveToRoot(); }

  private:
    void MoveToRoot() {
        auto moving = std::move(toMove_);
        toMove_.clear();
        for (auto& o : moving)
            if (o && !o->IsDestroying() && o->ParentObject()) o->GetTransform().SetParent(nullptr, true);
    }
    std::vector<Ref<SceneObject>> kept_;
    std::vector<Ref<SceneObject>> toMove_;
};

}  // namespace

void DontDestroyOnLoad(SceneObject& object) { object.GetScene().GetSystem<KeptObjects>().Add(object); }

bool IsKeptAcrossLoads(const SceneObject& object) {
    if (object.IsDestroying()) return false;
    auto* kept = object.GetScene().FindSystem<KeptObjects>();
    return kept && kept->Contains(object);
}

}  // namespace engine
