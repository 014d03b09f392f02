#pragma once
// Tweens: factories for the scene's tweens, and kill/complete by target.
//
// Transform tweens belong to the transform's scene and are bound to the transform (Kill(transform)).
// Value tweens belong to the current scene; bind them with SetTarget for Kill/Complete by target.
// Durations are seconds; a tween starts with the next update of its type.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;
class SceneObject;
class Scene;
class TweenSystem;
class RigidBody;

class Tweens {
public:
    /// World position to `to`.
    static Tween Move(Transform& transform, glm::vec3 to, float duration);
    static Tween LocalMove(Transform& transform, glm::vec3 to, float duration);
    /// One world axis only; the other axes keep whatever they are set to meanwhile.
    static Tween MoveX(Transform& transform, float to, float duration);
    static Tween MoveY(Transform& transform, float to, float duration);
    static Tween MoveZ(Transform& transform, float to, float duration);
    /// World rotation to Euler degrees `to`.
    static Tween Rotate(Transform& transform, glm::vec3 to, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& transform, glm::vec3 to, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Transform& transform, glm::quat to, float duration);
    static Tween LocalRotate(Transform& transform, glm::quat to, float duration);
    static Tween Scale(Transform& transform, glm::vec3 to, float duration);
    static Tween Scale(Transform& transform, float to, float duration);

    /// Local position shake around the start position, back at the start at the end. `vibrato`:
    /// shakes per second; `randomness`: degrees (0..180) a shake may turn from the opposite of the last.
    static Tween ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    /// Local rotation shake (strength in Euler degrees).
    static Tween ShakeRotation(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    /// Follows `points` (world) from the current position at constant speed; `resolution` samples per
    /// Catmull-Rom segment measure its length.
    static Tween Path(Transform& transform, std::vector<glm::vec3> points, float duration,
                      PathType type = PathType::Linear, int resolution = 10);
    static Tween LocalPath(Transform& transform, std::vector<glm::vec3> points, float duration,
                           PathType type = PathType::Linear, int resolution = 10);

    /// Moves a body with MovePosition / MoveRotation, so a kinematic body hits with the motion's real
    /// speed. Bound to the body's transform; advances in physics steps unless SetUpdate says otherwise.
    static Tween Move(RigidBody& body, glm::vec3 to, float duration);
    static Tween Rotate(RigidBody& body, glm::vec3 toEuler, float duration, RotateMode mode = RotateMode::Fast);

    /// Physics-body moves through any body's own calls, bound to `owner`.
    /// Use SetUpdate(UpdateType::Fixed) so they run in the physics step.
    static Tween BodyMove(SceneObject& owner, std::function<glm::vec3()> position,
                          std::function<void(glm::vec3)> movePosition, glm::vec3 to, float duration);
    static Tween BodyRotate(SceneObject& owner, std::function<glm::quat()> rotation,
                            std::function<void(glm::quat)> moveRotation, glm::vec3 toEuler, float duration,
                            RotateMode mode = RotateMode::Fast);

    /// A float from `from` to `to`, handed to `setter` on every update.
    static Tween Float(float from, float to, float duration, std::function<void(float)> setter);
    /// Generic value tweens: the start value is read from `getter` when the tween starts.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 to,
                    float duration);
    /// Colours (r, g, b, a).
    static Tween Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 to,
                       float duration);
    /// Custom-value tweens attached to `owner`: killed silently when the object is destroyed.
    static Tween To(SceneObject& owner, std::function<float()> getter, std::function<void(float)> setter,
                    float to, float duration);

    /// An empty sequence in the current scene.
    static Sequence CreateSequence();
    static Sequence CreateSequence(Scene& scene);
    /// Calls `callback` after `delay` seconds.
    static Tween DelayedCall(float delay, std::function<void()> callback);

    /// Kills the tweens bound to `target` (a Transform*, or what SetTarget was given); returns how many.
    static int Kill(const void* target, bool complete = false);
    static int Kill(Transform& transform, bool complete = false);
    /// Completes the tweens bound to `target`; returns how many.
    static int Complete(const void* target, bool withCallbacks = true);
    static int Complete(Transform& transform, bool withCallbacks = true);
    static bool IsTweening(const void* target);

    /// The tween system of `scene` (created on first use).
    static TweenSystem& SystemOf(Scene& scene);
};

}  // namespace engine
