/*
 * Moves the rig, aims it, then copies the result to the camera object, all in LateUpdate. Zoom
 * only changes fieldOfView, at once or through a tween, and the next LateUpdate passes it to the
 * lens.
 */
#include "engine/services/FollowCamera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace engine {

void FollowCamera::Zoom(float degrees, float seconds) {
    if (!std::isfinite(degrees) || degrees <= 0 || degrees >= 180) {
        Log::Error("FollowCamera.Zoom: refused a field of view of " + std::to_string(degrees) +
                   " degrees on '" + Object().Path() + "'; use 1 to 179");
        return;
    }
    // An earlier zoom is stopped first, even for an instant change, or its tween would keep
    // overwriting fieldOfView.
    zoom_.Kill();
    if (!(seconds > 0)) {
        fieldOfView = degrees;
        return;
    }
    zoom_ =
        Tweens::To(
            Object(), [this] { return fieldOfView; }, [this](float v) { fieldOfView = v; }, degrees, seconds)
            .SetUpdate(UpdateType::Realtime)
            .SetEase(Ease::OutCubic);
}

void FollowCamera::LateUpdate() {
    Transform& rig = GetTransform();
    if (SceneObject* f = follow.Get()) {
        glm::vec3 target = f->GetTransform().Position() + followOffset;
        float dt = Time::DeltaTime();
        // The step depends on elapsed time, not frame count. With damping 1 and a 1/60 s frame the
        // rig covers 1 - exp(-0.05), about 4.9% of the gap; after `damping` seconds about 5% of it
        // is left.
        if (!(damping > 0))
            rig.SetPosition(target);
        else if (dt > 0)  // damped rigs hold still while the game is paused
            rig.SetPosition(glm::mix(rig.Position(), target, 1 - std::exp(-dt * 3 / damping)));
    }
    // Aiming comes after the move, so the rotation fits the position the camera is about to
    // receive.
    if (SceneObject* l = lookAt.Get()) rig.LookAt(l->GetTransform().Position());
    if (SceneObject* cam = camera.Get()) {
        cam->GetTransform().SetPositionAndRotation(rig.Position(), rig.Rotation());
        if (auto* lens = cam->GetComponent<Camera>()) lens->fieldOfView = fieldOfView;
    }
}

// The tween's callbacks hold a plain `this`, so it must not outlive the component.
void FollowCamera::OnDestroy() { zoom_.Kill(); }

}  // namespace engine
