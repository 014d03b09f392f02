/*
 * Forwards requests to the owning object and its scene, and turns changes of the enabled switch
 * into lifecycle calls. The enabledCalled_ flag pairs the hooks here: OnDisable follows only a
 * delivered OnEnable.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Scene& Component::GetScene() const { return object_->GetScene(); }

bool Component::IsActiveAndEnabled() const {
    // object_ is tested before it is used, so an unattached component reads false.
    return enabled_ && !destroying_ && object_ && !object_->IsDestroying() && object_->ActiveInHierarchy();
}

std::string Component::TypeName() const {
    if (const TypeInfo* type = Type()) return type->name;
    return "Component";
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object the switch is only remembered and no hook runs.
    if (!object_ || !object_->ActiveInHierarchy() || destroying_) return;
    Scene& scene = object_->GetScene();
    if (enabled) {
        if (!enabledCalled_) {
            // Set before the hook, so that a component disabling itself inside OnEnable still gets
            // its OnDisable.
            enabledCalled_ = true;
            Scene::GuardedCall(*this, "OnEnable", [this] { OnEnable(); });
            if (!started_) scene.QueueStart(this);
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        scene.StopRoutines(*this);
        Scene::GuardedCall(*this, "OnDisable", [this] { OnDisable(); });
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    return object_->GetScene().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { object_->GetScene().StopRoutine(id); }
void Component::StopAllCoroutines() { object_->GetScene().StopRoutines(*this); }

}  // namespace engine
