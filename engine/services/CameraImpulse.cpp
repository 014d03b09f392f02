/*
 * Carries a shake from a source to the listeners through the scene's CameraImpulseSystem. A source
 * stores an event with its start time; each listener then asks SignalAt for the sum at its own
 * position, and FrameEnd drops events that have run out. Nothing is advanced per frame: the shake
 * is computed from the time since its start. A listener remembers what it added so it can take
 * that off again before adding the next offset.
 */
#include "engine/services/CameraImpulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace engine {

void CameraImpulseSystem::Add(const CameraImpulseEvent& impulse) { impulses_.push_back(impulse); }

glm::vec3 CameraImpulseSystem::SignalAt(glm::vec3 position) const {
    double now = Time::UnscaledSeconds();
    glm::vec3 sum(0);
    for (const auto& i : impulses_) {
        float t = static_cast<float>(now - i.start);
        // Skipping a duration of 0 also protects the division below.
        if (t < 0 || t > i.duration || i.duration <= 0) continue;
        // The quarter-turn phase makes the sine start at 1, and the squared fade leaves a quarter
        // of the swing at half time: (1 - 0.5) * (1 - 0.5) = 0.25.
        float x = t / i.duration;
        // A shake that starts at full swing and dies away by the end.
        float shape =
            std::sin(2 * std::numbers::pi_v<float> * i.frequency * t + std::numbers::pi_v<float> / 2) *
            (1 - x) * (1 - x);
        float distance = glm::length(position - i.position);
        float reach = 1;
        // With a radius of 100 and a dissipation distance of 50, a listener 125 away gets 1 - 25 /
        // 50 = 0.5 of the shake. A dissipation distance of 0 cuts it off sharply at the radius.
        if (distance > i.impactRadius)
            reach = i.dissipationDistance > 0
                        ? std::max(0.0f, 1 - (distance - i.impactRadius) / i.dissipationDistance)
                        : 0;
        sum += i.velocity * shape * reach;
    }
    return sum;
}

void CameraImpulseSystem::FrameEnd() {
    double now = Time::UnscaledSeconds();
    std::erase_if(impulses_, [now](const CameraImpulseEvent& i) { return now - i.start > i.duration; });
}

void CameraImpulseSource::GenerateImpulse() { GenerateImpulseWithVelocity(defaultVelocity); }
void CameraImpulseSource::GenerateImpulseWithForce(float force) {
    GenerateImpulseWithVelocity(defaultVelocity * force);
}

void CameraImpulseSource::GenerateImpulseWithVelocity(glm::vec3 velocity) {
    // A NaN stored here would spoil the sum for every listener while the event lasts.
    if (!IsFinite(velocity)) {
        Log::Error("CameraImpulseSource: refused a NaN or infinite impulse on '" + Object().Path() + "'");
        return;
    }
    CameraImpulseEvent e;
    e.position = GetTransform().Position();
    e.velocity = velocity * amplitudeGain;
    e.start = Time::UnscaledSeconds();
    e.duration = std::max(0.0f, duration);
    e.frequency = 12 * std::max(0.0f, frequencyGain);
    e.impactRadius = std::max(0.0f, impactRadius);
    e.dissipationDistance = std::max(0.0f, dissipationDistance);
    GetScene().GetSystem<CameraImpulseSystem>().Add(e);
}

void CameraImpulseListener::LateUpdate() {
    Transform& t = GetTransform();
    // Whoever else moved the camera this frame (a follow rig, a tween) set a new base.
    glm::vec3 base = hasWritten_ && t.LocalPosition() == written_ ? written_ - applied_ : t.LocalPosition();
    auto* system = GetScene().FindSystem<CameraImpulseSystem>();
    glm::vec3 world = system ? system->SignalAt(t.Position()) * gain : glm::vec3(0);
    // The signal is in world axes but is added to a local position, so a parented camera needs it
    // turned into the parent's axes.
    glm::vec3 local = t.Parent() ? t.Parent()->InverseTransformDirection(world) : world;
    applied_ = local;
    written_ = base + local;
    hasWritten_ = true;
    t.SetLocalPosition(written_);
}

void CameraImpulseListener::OnDisable() {
    Transform& t = GetTransform();
    // The offset is removed only if nothing has moved the camera since; otherwise the newer
    // position stands.
    if (hasWritten_ && t.LocalPosition() == written_) t.SetLocalPosition(written_ - applied_);
    hasWritten_ = false;
    applied_ = glm::vec3(0);
}

}  // namespace engine
