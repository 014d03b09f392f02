#pragma once
// Scene: owns the root objects, runs the frame order, and hosts the per-scene systems
// (physics world, tweens, animators, renderer) that plug into it.
//
// Frame order of Tick():
//   1. systems' FrameBegin (platform events -> pointer dispatch)
//   2. per fixed step: FixedUpdate -> systems' FixedStep (tweens, then physics: push transforms, step,
//      pull bodies, trigger then contact reports) -> routines waiting for the physics step
//   3. Update -> routines -> systems' FrameUpdate (frame tweens, animators) -> LateUpdate
//   4. systems' Render; 5. deferred destroys

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene;

/// A per-scene service driven by the frame loop. Lower `Order()` runs first within a phase.
class SceneSystem {
  public:
    explicit SceneSystem(Scene& scene) : scene_(scene) {}
    virtual ~SceneSystem() = default;
    virtual int Order() const { return 0; }
    virtual void FrameBegin() {}
    /// One physics step of `dt` scaled seconds.
    virtual void FixedStep(float /*dt*/) {}
    /// After Update and routines, before LateUpdate.
    virtual void FrameUpdate() {}
    virtual void Render() {}
    /// End of frame, after deferred destroys.
    virtual void FrameEnd() {}
    /// An object is about to be freed (its components' OnDestroy already ran).
    virtual void ObjectDestroyed(SceneObject&) {}

  protected:
    Scene& scene_;
};

class Scene {
  public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene most recently made current (each new scene becomes current).
    static Scene* Current();
    void MakeCurrent();

    const std::string& Name() const { return name_; }

    /// Creates an active object under `parent` (null: a root object).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }

    /// Marks an object and its subtree for destruction at the end of the frame. Idempotent.
    void Destroy(SceneObject* object);
    /// Marks one component for destruction at the end of the frame.
    void Destroy(Component* component);
    /// Destroys at once (tools, tests, failed template loads). Never call on an object whose
    /// callbacks are on the stack.
    void DestroyImmediate(SceneObject* object);

    /// Root object or path "Root/Child"; active objects only.
    SceneObject* Find(std::string_view path) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& root : roots_)
            if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& root : roots_) root->GetComponentsInChildren(out, includeInactive);
        return out;
    }

    /// The scene's system of type T, created on first use (T(Scene&)).
    template <class T>
    T& GetSystem() {
        auto it = systems_.find(typeid(T));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        return static_cast<T&>(AddSystem(typeid(T), std::make_unique<T>(*this)));
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Runs one frame of `realDeltaSeconds` (frame order above).
    void Tick(float realDeltaSeconds);
    /// Runs only the end-of-frame destroys (tests that build worlds by hand).
    void FlushDestroys();
    /// Wall-clock seconds the last Tick spent in the systems' Render (draw submission); the rest of
    /// the Tick is simulation and scripts.
    double LastRenderSeconds() const { return lastRenderSeconds_; }

    /// Routine scheduling (Component::StartCoroutine forwards here).
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    size_t RunningRoutineCount() const;

    /// Catches an exception escaping a callback and logs it as an exception entry; the frame goes on.
    /// `where` names the callback ("Update", "routine"...).
    static void GuardedCall(Component& component, const char* where, const std::function<void()>& call);

    // Internal: kept by SceneObject and Transform.
    void Register(Component* component);
    void QueueStart(Component* component);
    void Reparent(SceneObject* object, SceneObject* newParent);
    void MoveSibling(SceneObject* object, int index);

  private:
    struct RunningRoutine;
    SceneSystem& AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    void RunPendingStarts();
    void RunPhase(void (Component::*hook)(), const char* where);
    void StepRoutines(bool physicsWaiters);
    bool AdvanceRoutine(RunningRoutine& r);
    void FreeObject(SceneObject* object);
    void RunDestroyCallbacks(SceneObject& object);
    /// Stops the component's routines, runs OnDisable/OnDestroy once and drops it from the update list.
    void TearDown(Component& component);
    std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject* parent);

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;  // live components, in creation order; compacted each frame
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> orderedSystems_;
    double lastRenderSeconds_ = 0;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    RoutineId nextRoutineId_ = 1;
    bool componentsDirty_ = false;
    bool tearingDown_ = false;
};

/// Destroy shortcuts on the object's own scene.
void Destroy(SceneObject* object);
void Destroy(Component* component);

}  // namespace engine
