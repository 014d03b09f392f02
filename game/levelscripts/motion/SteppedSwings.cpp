/*
 * Advances motion by hand from the component callbacks. The swing is a coroutine that Update steps
 * until it ends, yielding one timed interpolation per half swing. The symbol instead steps two
 * timers in FixedUpdate, turns their rates into weights through SampleKeyCurve, and writes scale
 * and rotation from the stored start values, so nothing accumulates between steps.
 */
#include "game/levelscripts/motion/SteppedSwings.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "game/enemies/Enemy.h"

namespace game {

void qe_10::Start() { routine_.emplace(CoSwing()); }

void qe_10::Update() {
    // A false return means the routine has finished; clearing it makes Running() false and stops
    // further stepping.
    if (routine_ && !routine_->MoveNext()) routine_.reset();
}

// An unset enemy counts as alive, so the swing then has no end.
bool qe_10::EnemyAlive() const { return !enemy || !enemy->killed; }

engine::Routine qe_10::CoSwing() {
    if (animator) animator->speed = kAnimatorSpeed;
    // slerp takes the shorter arc: 150 to 210 degrees passes through 180, but ends more than 180
    // degrees apart would swing the other way round.
    glm::quat a(glm::radians(from)), b(glm::radians(to));
    auto swing = [this](glm::quat p, glm::quat q) {
        // p and q are copied because the returned function outlives this call; references to them
        // would dangle.
        return [this, p, q](float t) {
            // Testing here as well freezes the rotation in the middle of a half swing when the
            // enemy dies.
            if (EnemyAlive()) GetTransform().SetLocalRotation(glm::slerp(p, q, t));
        };
    };
    while (EnemyAlive()) {
        co_yield util::ManualCoroutine::CoLerp(kSwingSeconds, swing(a, b));
        if (!EnemyAlive()) break;
        co_yield util::ManualCoroutine::CoLerp(kSwingSeconds, swing(b, a));
    }
}

// Keys must be in ascending time order. With the keys (0, 0), (0.5, 1), (1, 0), time 0.25 lies
// halfway along the first segment and gives 0.5. Two keys at the same time make a step: the
// earlier value holds at that time, the later one just after it.
float SampleKeyCurve(const std::vector<glm::vec2>& keys, float time) {
    if (keys.empty()) return time;
    if (time <= keys.front().x) return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        const glm::vec2 &p = keys[i - 1], &q = keys[i];
        if (time > q.x) continue;
        float span = q.x - p.x;
        return span > 0 ? glm::mix(p.y, q.y, (time - p.x) / span) : q.y;
    }
    return keys.back().y;
}

void SymbolOnMouthController::Start() {
    // FixedUpdate makes the same choice of transform, so the start scale belongs to the object
    // that is later scaled.
    engine::Transform& t = symbol ? symbol->GetTransform() : GetTransform();
    startScale_ = t.LocalScale();
    scaleTimer_.SetDuration(scaleAnimationDuration);
    rotationTimer_.SetDuration(rotationAnimationDuration);
    scaleTimer_.EnabledLoop(true);
    rotationTimer_.EnabledLoop(true);
    // A rotation curve that starts and ends at 0 hides the flip; with another end value the angle
    // would jump from one side to the other.
    rotationTimer_.OnCompleted.Add([this] { sign_ = -sign_; });
    scaleTimer_.Start();
    rotationTimer_.Start();
}

void SymbolOnMouthController::FixedUpdate() {
    scaleTimer_.ManualFixedUpdate();
    rotationTimer_.ManualFixedUpdate();
    engine::Transform& t = symbol ? symbol->GetTransform() : GetTransform();
    float s = SampleKeyCurve(scaleAnimationCurve, scaleTimer_.Rate());
    // With a target scale of 1.3, weight 0.5 gives 1.15 times the start scale.
    t.SetLocalScale(startScale_ * glm::mix(1.0f, scaleAnimationTargetScale, s));
    float angle =
        sign_ * rotationAnimationAngle * SampleKeyCurve(rotationAnimationCurve, rotationTimer_.Rate());
    // The whole local rotation is replaced, so a rotation set elsewhere on this object does not
    // last past the next step.
    t.SetLocalEulerAngles({0, 180, angle});
}

void RegisterSteppedSwingsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<qe_10>("qe_10")
        .Field("enemy", &qe_10::enemy)
        .Field("animator", &qe_10::animator)
        .Field("from", &qe_10::from)
        .Field("to", &qe_10::to);
    TypeBuilder<SymbolOnMouthController>("SymbolOnMouthController")
        .Field("symbol", &SymbolOnMouthController::symbol)
        .Field("scaleAnimationTargetScale", &SymbolOnMouthController::scaleAnimationTargetScale)
        .Field("scaleAnimationDuration", &SymbolOnMouthController::scaleAnimationDuration)
        .Field("scaleAnimationCurve", &SymbolOnMouthController::scaleAnimationCurve)
        .Field("rotationAnimationAngle", &SymbolOnMouthController::rotationAnimationAngle)
        .Field("rotationAnimationDuration", &SymbolOnMouthController::rotationAnimationDuration)
        .Field("rotationAnimationCurve", &SymbolOnMouthController::rotationAnimationCurve);
}

}  // namespace game
