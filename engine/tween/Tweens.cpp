/*
 * Turns factory calls into filled slots of a scene's TweenSystem, which later animates from what
 * was stored. Transform tweens go through OnTransform, with Shake and PathOn adding their own
 * fields, while getter and setter tweens go through Custom. Values travel as a vec4, so shorter
 * types are padded with zeros and unpacked again in the setter. A refused request gives back an
 * empty handle, which is why code that adds fields afterwards looks the slot up again and tests it
 * for null.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// All four lanes count, since w holds alpha for colours; for shorter values it is zero padding and
// passes.
bool Finite(glm::vec4 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

// A NaN end value would poison the transform it animates; refuse the tween instead.
bool Refuse(const char* what, glm::vec4 end, float duration) {
    // Only finiteness is tested here, so a zero or negative duration goes through.
    if (Finite(end) && std::isfinite(duration)) return false;
    Log::Error(std::string("Tweens.") + what + ": refused a NaN or infinite end value or duration");
    return true;
}

// The bits of `axisMask` are 1 for x, 2 for y and 4 for z, so the default 7 writes all three. The
// checks come before Create, so a refused call takes no slot.
Tween OnTransform(const char* what, Transform& transform, TweenMode mode, TweenProperty property, glm::vec4 end,
                  float duration, uint8_t axisMask = 7) {
    if (Refuse(what, end, duration)) return {};
    // The transform's own scene is used, not the current one, so this works for objects in a scene
    // that is not current.
    TweenSystem& system = Tweens::SystemOf(transform.Object().GetScene());
    Tween h = system.Create(mode, property, duration);
    TweenData& t = *system.Get(h);
    t.transform = &transform;
    // The slot holds a raw Transform pointer, which is usable only while this object lives; the
    // Ref is what lets the system notice its end.
    t.owner = Ref<SceneObject>(&transform.Object());
    t.hasOwner = true;
    // Kill and Complete compare this address, so it must be the same pointer that their Transform
    // overloads pass.
    t.target = &transform;
    // Stored as given, because a tween made relative afterwards reads it as an offset instead of
    // an end value.
    t.endInput = end;
    t.axisMask = axisMask;
    return h;
}

// Returns null after logging when there is no current scene. Custom accepts that null, so callers
// can pass the result straight on.
TweenSystem* CurrentSystem(const char* what) {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error(std::string("Tweens.") + what + ": no current scene; create a scene first");
        return nullptr;
    }
    return &Tweens::SystemOf(*scene);
}

// Makes a slot without owner or target; callers that have an owning object fill those in
// afterwards.
Tween Custom(const char* what, TweenSystem* system, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
             glm::vec4 end, float duration, TweenMode mode = TweenMode::Lerp) {
    // A null system was already reported by CurrentSystem, so it is tested first and adds no
    // second message.
    if (!system || Refuse(what, end, duration)) return {};
    Tween h = system->Create(mode, TweenProperty::Custom, duration);
    TweenData& t = *system->Get(h);
    t.get = std::move(get);
    t.set = std::move(set);
    t.endInput = end;
    return h;
}

// The vec4 keeps x, y, z, w order, while the glm::quat constructor takes w first; the two
// conversions must stay mirrored.
glm::vec4 FromQuat(glm::quat q) { return glm::vec4(q.x, q.y, q.z, q.w); }
glm::quat ToQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

Tween Shake(const char* what, Transform& transform, TweenMode mode, TweenProperty property, float duration,
            glm::vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    // Strength is also passed as the end value, which puts it through the NaN and infinity check.
    Tween h = OnTransform(what, transform, mode, property, glm::vec4(strength, 0), duration);
    TweenSystem& system = Tweens::SystemOf(transform.Object().GetScene());
    if (TweenData* t = system.Get(h)) {
        t->strength = strength;
        // At least one shake per second: 0 or -3 becomes 1.
        t->vibrato = std::max(1, vibrato);
        t->randomness = std::isfinite(randomness) ? randomness : 90;
        t->snapping = snapping;
        t->fadeOut = fadeOut;
        t->ease = Ease::Linear;  // the fade shapes a shake; an ease would bunch its waypoints
    }
    return h;
}

Tween PathOn(const char* what, Transform& transform, TweenProperty property, std::vector<glm::vec3> points,
             float duration, PathType type, int resolution) {
    // Each point is checked before a slot is taken, so one bad point refuses the whole path. An
    // empty list skips this loop, but OnTransform still checks the duration.
    for (auto& p : points)
        if (Refuse(what, glm::vec4(p, 0), duration)) return {};
    // The zero end value is a placeholder; a path takes its course from `pathInput`.
    Tween h = OnTransform(what, transform, TweenMode::Path, property, glm::vec4(0), duration);
    TweenSystem& system = Tweens::SystemOf(transform.Object().GetScene());
    if (TweenData* t = system.Get(h)) {
        t->pathInput = std::move(points);
        t->pathType = type;
        // Keeps the samples per segment within 1 to 100, so 0 becomes 1 and 500 becomes 100.
        t->resolution = std::clamp(resolution, 1, 100);
        // Constant speed needs a linear ease; OutQuad, for example, would slow down towards the
        // last point.
        t->ease = Ease::Linear;
    }
    return h;
}

}  // namespace

// Queries come through here too, so even IsTweening can create the system of a scene that had
// none.
TweenSystem& Tweens::SystemOf(Scene& scene) { return scene.GetSystem<TweenSystem>(); }

Tween Tweens::Move(Transform& t, glm::vec3 to, float d) {
    return OnTransform("Move", t, TweenMode::Lerp, TweenProperty::Position, glm::vec4(to, 0), d);
}
Tween Tweens::LocalMove(Transform& t, glm::vec3 to, float d) {
    return OnTransform("LocalMove", t, TweenMode::Lerp, TweenProperty::LocalPosition, glm::vec4(to, 0), d);
}
// Mask 1 selects x alone, so the zeros given for y and z are never written. MoveY and MoveZ do the
// same with 2 and 4.
Tween Tweens::MoveX(Transform& t, float to, float d) {
    return OnTransform("MoveX", t, TweenMode::Lerp, TweenProperty::Position, glm::vec4(to, 0, 0, 0), d, 1);
}
Tween Tweens::MoveY(Transform& t, float to, float d) {
    return OnTransform("MoveY", t, TweenMode::Lerp, TweenProperty::Position, glm::vec4(0, to, 0, 0), d, 2);
}
Tween Tweens::MoveZ(Transform& t, float to, float d) {
    return OnTransform("MoveZ", t, TweenMode::Lerp, TweenProperty::Position, glm::vec4(0, 0, to, 0), d, 4);
}

// The end stays in Euler degrees because a quaternion cannot count turns: 720 about y is kept as
// 720, where a quaternion would be the same as no rotation.
Tween Tweens::Rotate(Transform& t, glm::vec3 to, float d, RotateMode mode) {
    return OnTransform("Rotate", t, mode == RotateMode::Fast ? TweenMode::RotateFast : TweenMode::RotateBeyond360,
                       TweenProperty::Rotation, glm::vec4(to, 0), d);
}
Tween Tweens::LocalRotate(Transform& t, glm::vec3 to, float d, RotateMode mode) {
    return OnTransform("LocalRotate", t,
                       mode == RotateMode::Fast ? TweenMode::RotateFast : TweenMode::RotateBeyond360,
                       TweenProperty::LocalRotation, glm::vec4(to, 0), d);
}
// Uses the default Fast mode, as a quaternion names an orientation and carries no extra turns to
// preserve.
Tween Tweens::Rotate(Transform& t, glm::quat to, float d) { return Rotate(t, QuatToEuler(to), d); }
Tween Tweens::LocalRotate(Transform& t, glm::quat to, float d) { return LocalRotate(t, QuatToEuler(to), d); }

Tween Tweens::Scale(Transform& t, glm::vec3 to, float d) {
    return OnTransform("Scale", t, TweenMode::Lerp, TweenProperty::LocalScale, glm::vec4(to, 0), d);
}
Tween Tweens::Scale(Transform& t, float to, float d) { return Scale(t, glm::vec3(to), d); }

// Shakes the local position, so an object under a moving parent still follows it.
Tween Tweens::ShakePosition(Transform& t, float d, glm::vec3 strength, int vibrato, float randomness, bool snapping,
                            bool fadeOut) {
    return Shake("ShakePosition", t, TweenMode::ShakePosition, TweenProperty::LocalPosition, d, strength, vibrato,
                 randomness, snapping, fadeOut);
}
// One strength serves all three axes: 0.5 becomes (0.5, 0.5, 0.5).
Tween Tweens::ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snapping,
                            bool fadeOut) {
    return ShakePosition(t, d, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween Tweens::ShakeRotation(Transform& t, float d, glm::vec3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    return Shake("ShakeRotation", t, TweenMode::ShakeRotation, TweenProperty::LocalRotation, d, strength, vibrato,
                 randomness, false, fadeOut);
}

Tween Tweens::Path(Transform& t, std::vector<glm::vec3> points, float d, PathType type, int resolution) {
    return PathOn("Path", t, TweenProperty::Position, std::move(points), d, type, resolution);
}
Tween Tweens::LocalPath(Transform& t, std::vector<glm::vec3> points, float d, PathType type, int resolution) {
    return PathOn("LocalPath", t, TweenProperty::LocalPosition, std::move(points), d, type, resolution);
}

// Reaches the body only through the two functions given, so it fits any body type. It lives in the
// owner's scene, whichever scene is current.
Tween Tweens::BodyMove(SceneObject& owner, std::function<glm::vec3()> position,
                       std::function<void(glm::vec3)> movePosition, glm::vec3 to, float d) {
    Tween h = Custom(
        "BodyMove", &SystemOf(owner.GetScene()), [get = std::move(position)] { return glm::vec4(get(), 0); },
        [set = std::move(movePosition)](glm::vec4 v) { set(glm::vec3(v)); }, glm::vec4(to, 0), d);
    if (TweenData* t = SystemOf(owner.GetScene()).Get(h)) {
        t->owner = Ref<SceneObject>(&owner);
        t->hasOwner = true;
        // Bound to the transform rather than the object, so Kill(transform) stops body moves
        // together with plain transform tweens.
        t->target = &owner.GetTransform();
    }
    return h;
}

// The getter yields a quaternion packed in a vec4 while the end value is Euler degrees; the rotate
// mode tells the system to treat the two differently.
Tween Tweens::BodyRotate(SceneObject& owner, std::function<glm::quat()> rotation,
                         std::function<void(glm::quat)> moveRotation, glm::vec3 toEuler, float d,
                         RotateMode mode) {
    Tween h = Custom(
        "BodyRotate", &SystemOf(owner.GetScene()), [get = std::move(rotation)] { return FromQuat(get()); },
        [set = std::move(moveRotation)](glm::vec4 v) { set(glm::normalize(ToQuat(v))); }, glm::vec4(toEuler, 0), d,
        mode == RotateMode::Fast ? TweenMode::RotateFast : TweenMode::RotateBeyond360);
    if (TweenData* t = SystemOf(owner.GetScene()).Get(h)) {
        t->owner = Ref<SceneObject>(&owner);
        t->hasOwner = true;
        t->target = &owner.GetTransform();
    }
    return h;
}

Tween Tweens::Move(RigidBody& body, glm::vec3 to, float d) {
    // Both functions hold a Ref, because the body component may go away before its object does.
    // Reads then give zero and writes are skipped.
    Ref<RigidBody> ref(&body);
    return BodyMove(
               body.Object(), [ref] { return ref ? ref->Position() : glm::vec3(0); },
               [ref](glm::vec3 p) {
                   if (ref) ref->MovePosition(p);
               },
               to, d)
        .SetUpdate(UpdateType::Fixed);
}

Tween Tweens::Rotate(RigidBody& body, glm::vec3 toEuler, float d, RotateMode mode) {
    // As in Move for a body, with the identity rotation as the fallback.
    Ref<RigidBody> ref(&body);
    return BodyRotate(
               body.Object(), [ref] { return ref ? ref->Rotation() : glm::quat(1, 0, 0, 0); },
               [ref](glm::quat q) {
                   if (ref) ref->MoveRotation(q);
               },
               toEuler, d, mode)
        .SetUpdate(UpdateType::Fixed);
}

// The getter returns the captured `from`, so the start value does not depend on when the tween
// begins.
Tween Tweens::Float(float from, float to, float d, std::function<void(float)> setter) {
    return Custom(
        "Float", CurrentSystem("Float"), [from] { return glm::vec4(from, 0, 0, 0); },
        [set = std::move(setter)](glm::vec4 v) { set(v.x); }, glm::vec4(to, 0, 0, 0), d);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float d) {
    return Custom(
        "To", CurrentSystem("To"), [get = std::move(getter)] { return glm::vec4(get(), 0, 0, 0); },
        [set = std::move(setter)](glm::vec4 v) { set(v.x); }, glm::vec4(to, 0, 0, 0), d);
}

Tween Tweens::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to, float d) {
    return Custom(
        "To", CurrentSystem("To"), [get = std::move(getter)] { return glm::vec4(get(), 0); },
        [set = std::move(setter)](glm::vec4 v) { set(glm::vec3(v)); }, glm::vec4(to, 0), d);
}

Tween Tweens::Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
                    float d) {
    return Custom("Color", CurrentSystem("Color"), std::move(getter), std::move(setter), to, d);
}

// The target is the object's own address, not its transform's as in BodyMove; Kill or Complete by
// target needs that same pointer.
Tween Tweens::To(SceneObject& owner, std::function<float()> getter, std::function<void(float)> setter, float to,
                 float d) {
    Tween h = Custom(
        "To", &SystemOf(owner.GetScene()), [get = std::move(getter)] { return glm::vec4(get(), 0, 0, 0); },
        [set = std::move(setter)](glm::vec4 v) { set(v.x); }, glm::vec4(to, 0, 0, 0), d);
    if (TweenData* t = SystemOf(owner.GetScene()).Get(h)) {
        t->owner = Ref<SceneObject>(&owner);
        t->hasOwner = true;
        t->target = &owner;
    }
    return h;
}

Sequence Tweens::CreateSequence() {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error("Tweens.CreateSequence: no current scene; create a scene first");
        return {};
    }
    return CreateSequence(*scene);
}

// Created with zero duration, since its length comes from the children added later.
Sequence Tweens::CreateSequence(Scene& scene) {
    Tween h = SystemOf(scene).Create(TweenMode::Sequence, TweenProperty::None, 0);
    Sequence s;
    // Copies the handle into the Tween base of the Sequence, so both refer to the same slot.
    static_cast<Tween&>(s) = h;
    return s;
}

// A tween of zero duration whose delay does all the waiting; the callback runs as its completion.
// Killing it without completing therefore drops the call.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback) {
    TweenSystem* system = CurrentSystem("DelayedCall");
    if (!system) return {};
    Tween h = system->Create(TweenMode::Callback, TweenProperty::None, 0);
    system->Get(h)->onComplete = std::move(callback);
    h.SetDelay(delay);
    return h;
}

// Searches the current scene only, and without one returns 0 and logs nothing. The Transform
// overload searches the transform's own scene instead.
int Tweens::Kill(const void* target, bool complete) {
    Scene* scene = Scene::Current();
    return scene ? SystemOf(*scene).KillTarget(target, complete) : 0;
}
int Tweens::Kill(Transform& transform, bool complete) {
    return SystemOf(transform.Object().GetScene()).KillTarget(&transform, complete);
}
int Tweens::Complete(const void* target, bool withCallbacks) {
    Scene* scene = Scene::Current();
    return scene ? SystemOf(*scene).CompleteTarget(target, withCallbacks) : 0;
}
int Tweens::Complete(Transform& transform, bool withCallbacks) {
    return SystemOf(transform.Object().GetScene()).CompleteTarget(&transform, withCallbacks);
}
bool Tweens::IsTweening(const void* target) {
    Scene* scene = Scene::Current();
    return scene && SystemOf(*scene).IsTweening(target);
}

}  // namespace engine
