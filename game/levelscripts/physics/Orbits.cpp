/*
 * Places objects round a centre by angle and radius. RotateAroundTarget turns a stored offset a
 * little each physics step, CarouselMovement recomputes a circle from an accumulated angle, and
 * SpiralPlacement recomputes a fixed spiral from each object's index. All three hand the resulting
 * position to MoveTo, which decides whether it goes through the body or the transform. Centres are
 * read anew at each placement, so a moving centre carries its objects along.
 */
#include "game/levelscripts/physics/Orbits.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "game/levelscripts/physics/Handled.h"

namespace game {

namespace {
/// Moves an object that may carry a kinematic body so that it sweeps what it passes.
void MoveTo(engine::SceneObject& object, glm::vec3 position) {
    // Objects for which this holds are left where they are, while the callers' angles keep
    // advancing.
    if (TakenFromScripts(object)) return;
    auto* body = object.GetComponent<engine::RigidBody>();
    // A kinematic body is moved through physics only inside the fixed step; calls outside it set
    // the transform directly.
    if (body && body->IsKinematic() && engine::Time::InFixedStep())
        body->MovePosition(position);
    else
        object.GetTransform().SetPosition(position);
}
}  // namespace

void RotateAroundTarget::Start() {
    // Filled in once, so changing radius afterwards has no effect on the orbit.
    if (glm::length(offset) < 1e-5f) offset = glm::vec3(0, 0, -radius);
}

void RotateAroundTarget::FixedUpdate() {
    if (stopped_ || !target) return;
    // The turned offset is stored back and is the orbit's only state. At 10 degrees per second a
    // 0.02 s step turns it 0.2 degrees; turning about y keeps its height.
    offset = glm::angleAxis(glm::radians(speed * engine::Time::DeltaTime()), glm::vec3(0, 1, 0)) * offset;
    MoveTo(Object(), target->GetTransform().Position() + offset);
}

glm::vec3 CarouselMovement::Place(glm::vec3 centre, int i, int count, float radius, float angleOffsetDegrees,
                                  float turnedDegrees) {
    // Four objects stand 90 degrees apart: with no offset or turn, object 0 is on +x and object 1
    // on +z. The max keeps a count of 0 from dividing by zero.
    float a = glm::radians(angleOffsetDegrees + turnedDegrees +
                           360.0f * static_cast<float>(i) / static_cast<float>(std::max(count, 1)));
    return centre + glm::vec3(radius * std::cos(a), 0, radius * std::sin(a));
}

void CarouselMovement::Arrange() {
    glm::vec3 centre = centerPoint ? centerPoint->GetTransform().Position() : GetTransform().Position();
    int count = static_cast<int>(objects.size());
    for (int i = 0; i < count; ++i) {
        auto& o = objects[static_cast<size_t>(i)];
        // An empty slot still counts in the spacing, so it leaves a gap and the others don't
        // shift.
        if (!o) continue;
        glm::vec3 p = Place(centre, i, count, radius, angleOffset, turned_);
        p.y = o->GetTransform().Position().y;
        MoveTo(*o, p);
    }
}

void CarouselMovement::Start() { Arrange(); }

void CarouselMovement::Update() {
    // Wrapping at a full turn changes no position and keeps the angle small enough for float
    // precision. A negative speed turns the other way.
    turned_ = std::fmod(turned_ + speed * engine::Time::DeltaTime(), 360.0f);
    Arrange();
}

// With the default settings object 9 is at 90 degrees, so x is about 0 and z is 1 × (1 + 9 × 0.1)
// = 1.9.
glm::vec3 SpiralPlacement::Offset(int i) const {
    float n = static_cast<float>(i);
    float a = glm::radians(n * angleOffset);
    return {spiralRadius * (1 + n * xFactor) * std::cos(a), heightOffset + n * heightFactor,
            spiralRadius * (1 + n * yFactor) * std::sin(a)};
}

void SpiralPlacement::Place() {
    glm::vec3 centre = GetTransform().Position();
    for (size_t i = 0; i < targetObjects.size(); ++i)
        if (targetObjects[i]) MoveTo(*targetObjects[i], centre + Offset(static_cast<int>(i)));
}

void SpiralPlacement::Awake() { Place(); }
void SpiralPlacement::Update() { Place(); }

void RegisterPhysicsOrbitTypes() {
    using engine::TypeBuilder;
    TypeBuilder<RotateAroundTarget>("RotateAroundTarget")
        .Field("target", &RotateAroundTarget::target)
        .Field("radius", &RotateAroundTarget::radius)
        .Field("speed", &RotateAroundTarget::speed)
        .Field("offset", &RotateAroundTarget::offset)
        .Method("Stop", &RotateAroundTarget::Stop);
    TypeBuilder<CarouselMovement>("CarouselMovement")
        .Field("objects", &CarouselMovement::objects)
        .Field("centerPoint", &CarouselMovement::centerPoint)
        .Field("radius", &CarouselMovement::radius)
        .Field("speed", &CarouselMovement::speed)
        .Field("angleOffset", &CarouselMovement::angleOffset);
    TypeBuilder<SpiralPlacement>("SpiralPlacement")
        .Field("targetObjects", &SpiralPlacement::targetObjects)
        .Field("spiralRadius", &SpiralPlacement::spiralRadius)
        .Field("angleOffset", &SpiralPlacement::angleOffset)
        .Field("xFactor", &SpiralPlacement::xFactor)
        .Field("yFactor", &SpiralPlacement::yFactor)
        .Field("heightFactor", &SpiralPlacement::heightFactor)
        .Field("heightOffset", &SpiralPlacement::heightOffset);
}

}  // namespace game
