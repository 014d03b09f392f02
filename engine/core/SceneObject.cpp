/*
 * Drives the activation life cycle of scene nodes and their components. A change of the active
 * flag or of the parent first settles the cached flags of the subtree, then runs the callbacks.
 * Going active, a node's components come before its children; going inactive, the children come
 * first. Marks on each component are set before the matching callback, so a callback that changes
 * the state again does not cause a repeat.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children first, so their handles die before ours; components after children.
    children_.clear();
    components_.clear();
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("SceneObject.SetLayer: layer " + std::to_string(layer) + " on '" + Path() +
                   "' is outside 0..31");
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    // Indexed because a callback that adds a component may reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnLayerChanged();
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the refresh overwrites the cache. Under an inactive parent the state is false
    // before and after, so no callback runs until the parent is activated.
    bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    PropagateActivation(wasActive);
}

void SceneObject::PropagateActivation(bool wasActive) {
    // Flags first, for the whole subtree: callbacks see the final state of every object.
    RefreshActiveInHierarchy();
    RunActivationCallbacks(wasActive);
}

void SceneObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, so each node must be settled before its children are
    // visited.
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // then no descendant's flag changes either
    activeInHierarchy_ = now;
    for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void SceneObject::RunActivationCallbacks(bool wasActive) {
    bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive || destroying_) return;
    if (nowActive) {
        ActivateComponents();
        // Index loop: a callback may add children.
        for (size_t i = 0; i < children_.size(); ++i) {
            SceneObject* child = children_[i].get();
            // The second test ends the activation when a callback has switched this object off
            // again.
            if (child->activeSelf_ && ActiveInHierarchy()) child->RunActivationCallbacks(false);
        }
    } else {
        for (size_t i = 0; i < children_.size(); ++i) {
            SceneObject* child = children_[i].get();
            if (child->activeSelf_) child->RunActivationCallbacks(true);
        }
        DeactivateComponents();
    }
}

void SceneObject::ActivateComponents() {
    everActive_ = true;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Scene::GuardedCall(*c, "Awake", [c] { c->Awake(); });
        }
        if (!ActiveInHierarchy()) return;  // Awake deactivated us
        // Tested after Awake, which may have disabled the component or already triggered OnEnable
        // through a nested activation.
        if (c->enabled_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            Scene::GuardedCall(*c, "OnEnable", [c] { c->OnEnable(); });
            if (!c->started_) scene_.QueueStart(c);
        }
        if (!ActiveInHierarchy()) return;
    }
}

void SceneObject::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Without a matching OnEnable there is nothing to undo, so OnDisable is skipped.
        if (!c->enabledCalled_) continue;
        c->enabledCalled_ = false;
        scene_.StopRoutines(*c);
        Scene::GuardedCall(*c, "OnDisable", [c] { c->OnDisable(); });
    }
}

// On an inactive object no callback runs here; awoken_ stays false and ActivateComponents catches
// up later.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    ++componentSetStamp_;
    scene_.Register(c);
    if (ActiveInHierarchy() && !destroying_) {
        c->awoken_ = true;
        Scene::GuardedCall(*c, "Awake", [c] { c->Awake(); });
        // Awake may have disabled or destroyed the component, or toggled the object, so every
        // condition is tested anew.
        if (c->enabled_ && ActiveInHierarchy() && !c->enabledCalled_ && !c->destroying_) {
            c->enabledCalled_ = true;
            Scene::GuardedCall(*c, "OnEnable", [c] { c->OnEnable(); });
            scene_.QueueStart(c);
        }
    }
    return c;
}

}  // namespace engine
