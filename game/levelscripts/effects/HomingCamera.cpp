/*
 * Runs a slow-motion camera replay after the pointer is released, and a separate camera shake.
 * HomingCamera remembers the camera's position in Start, starts the CoHoming coroutine on release,
 * and goes through Restore both when the replay runs out and when the pointer is pressed. Time
 * scale and fixed step are global, so the replay slows the whole game.
 */
#include "game/levelscripts/effects/HomingCamera.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelServices.h"
#include "game/player/Hand.h"
#include "game/player/InputManager.h"

namespace game {

namespace {
constexpr float kPhysicsStep = 0.02f;
}

void HomingCamera::Start() {
    if (camera) initPos = camera->GetTransform().Position();
}

void HomingCamera::Update() {
    // Looked up again each frame until found; without input nothing happens.
    if (!level_) level_ = FindLevelServices(*this);
    InputManager* input = level_ ? level_->Input() : nullptr;
    if (!input) return;
    if (input->justPointerUp) StartCoroutine(CoHoming());
    if (input->justPointerDown) Restore();
}

// Goes back to fixed values, not to whatever was set before the replay.
void HomingCamera::Restore() {
    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(kPhysicsStep);
    if (camera) camera->GetTransform().SetPosition(initPos);
}

engine::Routine HomingCamera::CoHoming() {
    // The punch hand's visual: "HandPunch(Clone)/Hand/hand".
    hand = nullptr;
    for (Hand* h : GetScene().FindObjectsOfType<Hand>())
        if (h->Object().Name() == "HandPunch(Clone)")
            if (engine::Transform* t = h->GetTransform().Find("Hand/hand")) hand = &t->Object();
    timer_ = 0;
    engine::Time::SetTimeScale(timeScale);
    // Shrinks the step along with time: 0.3 * 0.02 = 0.006, which keeps 50 physics steps per real
    // second.
    engine::Time::SetFixedDeltaTime(timeScale * kPhysicsStep);
    // DeltaTime is scaled, so the limit is too: 2 * 0.3 = 0.6 scaled seconds last 2 real ones.
    while (timer_ < homingRialTime * timeScale) {
        timer_ += engine::Time::DeltaTime();
        if (camera && hand) camera->GetTransform().SetPosition(hand->GetTransform().Position() + offset);
        co_yield nullptr;
    }
    Restore();
}

void CameraShaker::CameraShake() {
    if (!cam) return;
    engine::Transform& t = cam->GetTransform();
    // Finishes tweens still running on the camera first, so that quick repeated calls do not stack
    // shakes.
    engine::Tweens::Complete(t, false);
    engine::Tweens::ShakePosition(t, shakeDuration, positionStrength, 10, 90, false, true);
    engine::Tweens::ShakeRotation(t, shakeDuration, rotationStrength, 10, 90, true);
}

void RegisterHomingCameraTypes() {
    using engine::TypeBuilder;
    TypeBuilder<HomingCamera>("HomingCamera")
        .Field("camera", &HomingCamera::camera)
        .Field("offset", &HomingCamera::offset)
        .Field("timeScale", &HomingCamera::timeScale)
        .Field("homingRialTime", &HomingCamera::homingRialTime);
    TypeBuilder<CameraShaker>("CameraShaker")
        .Field("cam", &CameraShaker::cam)
        .Field("positionStrength", &CameraShaker::positionStrength)
        .Field("rotationStrength", &CameraShaker::rotationStrength)
        .Field("shakeDuration", &CameraShaker::shakeDuration)
        .Method("CameraShake", &CameraShaker::CameraShake);
}

}  // namespace game
