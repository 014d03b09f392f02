/*
 * View and pointer effects, built partly on tweens and partly on per-frame polling. ShakePosition
 * and Cage start a tween and finish their work in its completion callback, which tests a Ref first
 * because the object may be gone. Sniper and DummyImage read the pointer each frame and compare it
 * with a stored flag to notice press and release. WalkWithImpluse counts time itself and carries
 * the remainder from one impulse to the next.
 */
#include "game/levelscripts/props/CameraProps.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/services/CameraImpulse.h"
#include "engine/services/FollowCamera.h"
#include "engine/tween/Tweens.h"
#include "game/core/LevelServices.h"
#include "game/player/InputManager.h"

namespace game {

namespace {
// Frame times summed in float fall just short of round intervals.
constexpr float kClockSlack = 1e-4f;

// Null when there is no level or no input. Both callers treat that as the pointer being up, so a
// running zoom or hold ends normally.
InputManager* PointerOf(const engine::Component& c) {
    LevelServices* level = FindLevelServices(c);
    return level ? level->Input() : nullptr;
}

engine::CameraImpulseSource* ImpulseOf(const engine::Component& c,
                                       const engine::Ref<engine::CameraImpulseSource>& set) {
    return set ? set.Get() : c.GetComponent<engine::CameraImpulseSource>();
}
}  // namespace

void ShakePosition::Start() {
    engine::Transform& t = (target ? target.Get() : &Object())->GetTransform();
    // The rest position must be read before the shake begins. Putting it back at the end also
    // discards any local movement made by others during the shake.
    glm::vec3 home = t.LocalPosition();
    engine::Ref<engine::SceneObject> shaken(&t.Object());
    engine::Tweens::ShakePosition(t, duration, strength, vibrato, randomness, false, fadeOut)
        .OnComplete([shaken, home] {
            if (shaken) shaken->GetTransform().SetLocalPosition(home);
        });
}

void WalkWithImpluse::Update() {
    if (_duration <= 0) return;
    timer_ += engine::Time::DeltaTime();
    // The slack lets a sum such as 0.09995 count as 0.1 instead of waiting for one more frame.
    if (timer_ + kClockSlack < _duration) return;
    // Subtracting instead of zeroing keeps the average rate: with 0.04 s frames and a duration of
    // 0.1 the timer reaches 0.12, fires and keeps 0.02. At most one impulse is fired per frame, so
    // after a long frame the backlog is spread over the following ones.
    timer_ -= _duration;
    if (auto* source = ImpulseOf(*this, impulse)) {
        source->GenerateImpulse();
        ++fired_;
    }
}

void Cage::Fall() {
    // With main or target unset the call returns before fallen_ is set, so a later call can still
    // drop the cage.
    if (fallen_ || !main || !target) return;
    fallen_ = true;
    engine::Ref<Cage> self(this);
    // The landing point is read once here, so the cage does not follow a target that moves during
    // the fall.
    engine::Tweens::Move(main->GetTransform(), target->GetTransform().Position(), duration)
        .SetEase(engine::Ease::InCirc)
        .OnComplete([self] {
            if (!self) return;
            if (auto* source = ImpulseOf(*self, self->impulse)) source->GenerateImpulse();
        });
}

// With a follow camera the change takes zoomTime; without one the main camera's field of view
// jumps at once.
void Sniper::ZoomTo(float degrees) {
    if (followCamera) {
        followCamera->Zoom(degrees, zoomTime);
    } else if (engine::Camera* camera = engine::Camera::Main()) {
        camera->fieldOfView = degrees;
    }
}

void Sniper::Update() {
    InputManager* input = PointerOf(*this);
    bool down = input && input->pointerDown;
    // ZoomTo() is called only when the pointer state changes, so a held pointer does not restart
    // the zoom on each frame.
    if (down && !zoomed_) {
        zoomed_ = true;
        ZoomTo(zoomScale);
    } else if (!down && zoomed_) {
        zoomed_ = false;
        ZoomTo(defaultScale);
    }
    // This runs on each frame, so the marker is hidden from the first update on, even if it was
    // visible in the scene.
    if (dummy) dummy->SetActive(zoomed_);
    if (zoomed_ && dummy && target) dummy->GetTransform().SetPosition(target->GetTransform().Position());
}

void DummyImage::Start() {
    if (dummy) home_ = dummy->GetTransform().Position();
}

void DummyImage::LateUpdate() {
    InputManager* input = PointerOf(*this);
    if (!dummy) return;
    bool down = input && input->pointerDown;
    // If target is unset, a press moves nothing and held_ stays false, so the release has nothing
    // to undo.
    if (down && target) {
        held_ = true;
        // held_ makes the return below happen once per hold; afterwards the dummy is free to be
        // moved by others.
        dummy->GetTransform().SetPosition(target->GetTransform().Position());
    } else if (!down && held_) {
        held_ = false;
        dummy->GetTransform().SetPosition(home_);
    }
}

void RegisterCameraPropsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<ShakePosition>("ShakePosition")
        .Field("target", &ShakePosition::target)
        .Field("duration", &ShakePosition::duration)
        .Field("strength", &ShakePosition::strength)
        .Field("vibrato", &ShakePosition::vibrato)
        .Field("randomness", &ShakePosition::randomness)
        .Field("fadeOut", &ShakePosition::fadeOut);
    TypeBuilder<WalkWithImpluse>("WalkWithImpluse")
        .Field("_duration", &WalkWithImpluse::_duration)
        .Field("impulse", &WalkWithImpluse::impulse);
    TypeBuilder<Cage>("Cage")
        .Field("main", &Cage::main)
        .Field("target", &Cage::target)
        .Field("impulse", &Cage::impulse)
        .Field("duration", &Cage::duration)
        .Method("Fall", &Cage::Fall);
    TypeBuilder<Sniper>("Sniper")
        .Field("zoomScale", &Sniper::zoomScale)
        .Field("defaultScale", &Sniper::defaultScale)
        .Field("zoomTime", &Sniper::zoomTime)
        .Field("followCamera", &Sniper::followCamera)
        .Field("target", &Sniper::target)
        .Field("dummy", &Sniper::dummy);
    TypeBuilder<DummyImage>("DummyImage")
        .Field("dummy", &DummyImage::dummy)
        .Field("target", &DummyImage::target);
}

}  // namespace game
