#pragma once
// MeshShatter: breaks a mesh object into flying convex fragments. The object is switched off and its
// fragments, pooled per scene under "ShatterFragments", take its place with bodies pushed outward.
// Fragments carry the tag kFragmentTag so the hand can tell them from props.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/core/Scene.h"

namespace engine {

/// Marks a pooled fragment and keeps its mesh.
class ShatterFragment : public Component {
  public:
    std::shared_ptr<const MeshData> mesh;
    std::shared_ptr<const MeshData> cap;
    glm::vec3 velocity{0};
    uint64_t serial = 0;  // shatter order: the oldest fragments are recycled first
};

class MeshShatter {
  public:
    static constexpr const char* kFragmentTag = "Fragment";
    static constexpr int kMinFragments = 8, kMaxFragments = 24;

    struct Settings {
        int fragments = 12;     // per shatter, kept within 8..24
        float force = 4;        // outward speed of the fragments (units per second)
        int maxFragments = 96;  // live fragments per scene; the oldest are recycled beyond it
    };
    static Settings& Config();

    /// Shatters `target` (which must show a mesh): switches it off and returns its fragments' objects
    /// (empty, with a warning, when it shows no mesh).
    static std::vector<SceneObject*> Shatter(SceneObject& target);
    static std::vector<SceneObject*> Shatter(SceneObject& target, int fragments, float force);
    /// Switches off every fragment of the current scene (they return to the pool).
    static void DeactivateAllFragments();
    static void DeactivateAllFragments(Scene& scene);
    /// Fragments active in `scene`.
    static int ActiveFragments(Scene& scene);
};

/// The per-scene fragment pool.
class FragmentPool : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;
    /// A fragment object (reused when one is free), active, under the pool root.
    SceneObject* Take();
    void DeactivateAll();
    int ActiveCount() const;
    void ObjectDestroyed(SceneObject& object) override;

  private:
    SceneObject* Root();
    Ref<SceneObject> root_;
    std::vector<Ref<SceneObject>> fragments_;
    uint64_t serial_ = 0;
};

}  // namespace engine
