/*
 * Implements the move, rotate, shake and path tweens that share TweenBase's settings. Start
 * launches StartTween when isUseOnStart is set; each StartTween builds a tween from the settings
 * and keeps its handle in tween_. For move and rotate, StartTween also records where the object
 * began, which ReverseTween may need to find its way back. The path type instead gathers its
 * points in Awake and runs them in either order through Follow.
 */
#include "game/gimmicks/movers/TweenBase.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace game {

void TweenBase::Start() {
    if (isUseOnStart) StartTween();
}

void SimpleMove::StartTween() {
    _isBehaviorFinished = false;
    engine::Transform& t = GetTransform();
    forwardStart_ = t.Position();
    movedForward_ = true;
    // With the object at x = 5 and targetVector (2, 0, 0), the relative form ends at x = 7 and the
    // absolute form at x = 2.
    glm::vec3 to = isUseDefaultValue ? t.Position() + targetVector : targetVector;
    tween_ = engine::Tweens::Move(t, to, behaveDuration)
                 .SetEase(_ease)
                 .SetLoops(loopAmount, _loopType)
                 .SetDelay(delayDuration)
                 .OnComplete([this] { _isBehaviorFinished = true; });
}

void SimpleMove::ReverseTween() {
    _isBehaviorFinished = false;
    engine::Transform& t = GetTransform();
    // The relative form steps back from wherever the object is now, so 7 returns to 5. The
    // absolute form returns to the recorded start, or heads for -targetVector if no forward move
    // has been made. No loop count is set, so the reverse plays once.
    glm::vec3 to =
        isUseDefaultValue ? t.Position() - targetVector : (movedForward_ ? forwardStart_ : -targetVector);
    tween_ =
        engine::Tweens::Move(t, to, behaveDuration).SetEase(_ease).SetDelay(delayDuration).OnComplete([this] {
            _isBehaviorFinished = true;
        });
}

void SimpleMove::KillTweenBehavior() { engine::Log::Info("DoKilledBehavior"); }

void SimpleRotate::StartTween() {
    _isBehaviorFinished = false;
    engine::Transform& t = GetTransform();
    forwardStart_ = t.LocalEulerAngles();
    movedForward_ = true;
    glm::vec3 to = isUseDefaultValue ? t.LocalEulerAngles() + targetVector : targetVector;
    tween_ = engine::Tweens::LocalRotate(t, to, behaveDuration, engine::RotateMode::Fast)
                 .SetEase(_ease)
                 .SetLoops(loopAmount, _loopType)
                 .SetDelay(delayDuration)
                 .OnComplete([this] { _isBehaviorFinished = true; });
}

void SimpleRotate::ReverseTween() {
    _isBehaviorFinished = false;
    engine::Transform& t = GetTransform();
    // Same choice as in SimpleMove, in local angles: at y = 90 with targetVector (0, 90, 0) the
    // relative form turns back to 0.
    glm::vec3 to = isUseDefaultValue ? t.LocalEulerAngles() - targetVector
                                     : (movedForward_ ? forwardStart_ : -targetVector);
    tween_ = engine::Tweens::LocalRotate(t, to, behaveDuration, engine::RotateMode::Fast)
                 .SetEase(_ease)
                 .SetDelay(delayDuration)
                 .OnComplete([this] { _isBehaviorFinished = true; });
}

void SimpleRotate::KillTweenBehavior() { engine::Log::Info("DoKilledBehavior"); }

void SimpleShake::StartTween() {
    tween_ = engine::Tweens::ShakePosition(GetTransform(), behaveDuration, strength, vibrato, randomness,
                                           false, isFade)
                 .SetEase(_ease)
                 .SetLoops(loopAmount)
                 .SetDelay(delayDuration);
}

void SimpleShake::KillTweenBehavior() { tween_.Kill(); }

// Walks the tree depth first, each child before its own children: children A, holding A1, and B
// give A, A1, B. The parent itself adds no point.
std::vector<glm::vec3> CollectPath(const engine::SceneObject& parent) {
    std::vector<glm::vec3> points;
    for (auto& child : parent.Children()) {
        points.push_back(child->GetTransform().Position());
        for (glm::vec3 p : CollectPath(*child)) points.push_back(p);
    }
    return points;
}

void SimplePathFollowTween::Awake() {
    // Positions are copied once, so moving the markers afterwards does not change the path.
    if (pathParent) path = CollectPath(*pathParent);
}

void SimplePathFollowTween::Follow(std::vector<glm::vec3> points) {
    // front() on an empty vector is undefined, so this must come first. Marking the behaviour
    // finished keeps code that waits for the flag from waiting for a tween that was not created.
    if (points.empty()) {
        engine::Log::Warning("SimplePathFollowTween on '" + Object().Path() +
                             "': the path has no points; give pathParent children.");
        _isBehaviorFinished = true;
        return;
    }
    // The object jumps to the first point at once, before the delay runs. This has to precede the
    // next statement, which moves the points away.
    GetTransform().SetPosition(points.front());
    auto t = engine::Tweens::Path(GetTransform(), std::move(points), behaveDuration, _pathType, 10)
                 .SetEase(_ease)
                 .SetLoops(loopAmount, _loopType)
                 .SetDelay(delayDuration)
                 .SetUpdate(_updateType)
                 .OnComplete([this] { _isBehaviorFinished = true; });
    if (isSetLookAt) t.SetLookAt(lookAtForwardTime, lookAtTargetAxis);
    tween_ = t;
}

void SimplePathFollowTween::StartTween() { Follow(path); }

// Builds a reversed copy and leaves path in its forward order, so the object first jumps to the
// last point.
void SimplePathFollowTween::ReverseTween() { Follow(std::vector<glm::vec3>(path.rbegin(), path.rend())); }

}  // namespace game
