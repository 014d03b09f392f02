/*
 * Drives two tween-based stage props. The curtain swings its parts one after another about their
 * local y axes, alternating between folded and rest on each call. The crane plays a scene sequence
 * of lowering, pinching, lifting, moving sideways and opening, with callbacks that grab and
 * release in between. Its trigger picks the target beforehand, and LateUpdate carries the grabbed
 * enemy along while the sequence moves the arm.
 */
#include "game/levelscripts/motion/CurtainAndCrane.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

using engine::Tweens;

// Neighbours turn opposite ways and the last part turns only half as far: four parts get 180,
// -180, 180 and -90 degrees.
float CartainBehavior::ForwardAngle(int index, int count) {
    float sign = index % 2 == 0 ? 1.0f : -1.0f;
    return sign * (index == count - 1 ? 90.0f : 180.0f);
}

void CartainBehavior::Awake() {
    angles_.assign(curtains.size(), 0);
    rest_.clear();
    for (auto& part : curtains)
        rest_.push_back(part ? part->GetTransform().LocalRotation() : glm::quat(1, 0, 0, 0));
}

void CartainBehavior::Start() {
    if (isSetOnStart) SetCurtain();
}

void CartainBehavior::Update() {
    if (!set) return;
    // The request is used up even during a swing, so one made while parts are moving is dropped
    // rather than queued.
    set = false;
    if (!isMoving) SetCurtain();
}

void CartainBehavior::SetCurtain() {
    int count = static_cast<int>(curtains.size());
    // The list has changed size since the angles and rest rotations were stored; both are indexed
    // by part and must match it.
    if (angles_.size() != curtains.size()) Awake();
    for (auto& t : tweens_) t.Kill();
    tweens_.assign(curtains.size(), engine::Tween());
    // Reset after the kills above, since a killed tween's callback lowers this count.
    running_ = 0;
    isMoving = false;
    bool forward = isForward;
    isForward = !isForward;
    for (int k = 0; k < count; ++k) {
        // Forward swings start at the first part, backward ones at the last.
        auto i = static_cast<size_t>(forward ? k : count - 1 - k);
        engine::Ref<engine::SceneObject> part = curtains[i];
        if (!part) continue;
        float to = forward ? ForwardAngle(static_cast<int>(i), count) : 0;
        ++running_;
        isMoving = true;
        tweens_[i] = Tweens::To(
                         Object(), [this, i] { return angles_[i]; },
                         [this, i, part](float a) {
                             // The angle is remembered per part, so a swing that interrupts
                             // another starts from where the part stands.
                             angles_[i] = a;
                             if (part)
                                 part->GetTransform().SetLocalRotation(
                                     rest_[i] * glm::angleAxis(glm::radians(a), glm::vec3(0, 1, 0)));
                         },
                         to, duration)
                         .SetDelay(static_cast<float>(k) * delayAddAmount)
                         .SetEase(engine::Ease::Linear)
                         .OnKill([this] {
                             // The curtain counts as moving until the last of its tweens has
                             // ended.
                             if (--running_ <= 0) isMoving = false;
                         });
    }
}

void CraneBehavior::Start() { PlayCycle(); }

void CraneBehavior::PlayCycle() {
    if (!arm) return;
    engine::Transform& a = arm->GetTransform();
    // Read afresh each cycle, so sideways moves build on one another. With an amount of 3 and
    // direction 1, an arm at x 0 ends at 3; Release flips the direction and the next cycle brings
    // it back to 0.
    glm::vec3 top = a.LocalPosition();
    sequence_ = Tweens::CreateSequence(GetScene());
    sequence_.Append(Tweens::LocalMove(a, top - glm::vec3(0, armDownAmount, 0), moveDuration));
    bool first = true;
    for (auto& pinch : pinches) {
        if (!pinch) continue;
        engine::Tween close = Tweens::LocalRotate(pinch->GetTransform(), {0, 0, kClosedAngle}, pinchDuration);
        // The first pinch takes a new step in the sequence and the others join it, so they all
        // close together; empty entries do not count as first.
        if (first)
            sequence_.Append(close);
        else
            sequence_.Join(close);
        first = false;
    }
    sequence_.AppendCallback([this] { Grab(); });
    sequence_.Append(Tweens::LocalMove(a, top, moveDuration));
    sequence_.Append(
        Tweens::LocalMove(a, top + glm::vec3(direction_ * armHorizontalMoveAmount, 0, 0), moveDuration));
    sequence_.AppendCallback([this] { Release(); });
    first = true;
    for (auto& pinch : pinches) {
        if (!pinch) continue;
        engine::Tween open = Tweens::LocalRotate(pinch->GetTransform(), {0, 0, kOpenAngle}, kOpenSeconds);
        if (first)
            sequence_.Append(open);
        else
            sequence_.Join(open);
        first = false;
    }
    sequence_.OnComplete([this] {
        // Checked at the end of each cycle, so clearing isLoop midway still lets the current cycle
        // finish.
        if (isLoop) PlayCycle();
    });
}

// Sequences belong to the scene, not to this object: stop the callbacks into it.
void CraneBehavior::OnDestroy() { sequence_.Kill(); }

void CraneBehavior::OnTriggerEnter(engine::Collider& other) {
    // The held enemy stays the target; otherwise the latest living enemy to enter wins.
    if (grabbing_) return;
    auto* enemy = other.Object().GetComponentInParent<Enemy>();
    if (enemy && !enemy->killed) target_ = enemy;
}

void CraneBehavior::Grab() {
    Enemy* enemy = target_.Get();
    if (!enemy || enemy->killed) return;
    // Kinematic while held, so gravity and contacts do not fight the position set in LateUpdate.
    if (enemy->rigidBody) enemy->rigidBody->SetKinematic(true);
    if (enemy->animator) enemy->animator->SetBool("Idle", true);
    targetStartY_ = enemy->GetTransform().Position().y;
    grabbing_ = true;
}

void CraneBehavior::Release() {
    Enemy* enemy = target_.Get();
    // A killed enemy's body belongs to its ragdoll now.
    if (grabbing_ && enemy && !enemy->killed && enemy->rigidBody) {
        enemy->rigidBody->SetKinematic(false);
        enemy->rigidBody->WakeUp();
    }
    grabbing_ = false;
    target_ = nullptr;
    // Runs even when nothing was caught, so the arm still goes back and forth.
    direction_ = -direction_;
}

void CraneBehavior::LateUpdate() {
    if (!grabbing_ || !setTargetTransform) return;
    Enemy* enemy = target_.Get();
    if (!enemy || enemy->killed) {
        grabbing_ = false;
        return;
    }
    glm::vec3 p = setTargetTransform->GetTransform().Position();
    // The enemy waits where it stood until the holding point has risen to its height, so it is
    // never dragged downwards from the spot where it was grabbed.
    if (p.y < targetStartY_) return;
    enemy->GetTransform().SetPosition(p);
    if (enemy->rigidBody) enemy->rigidBody->SetVelocity(glm::vec3(0));
}

void RegisterCurtainAndCraneTypes() {
    using engine::TypeBuilder;
    TypeBuilder<CartainBehavior>("CartainBehavior")
        .Field("curtains", &CartainBehavior::curtains)
        .Field("duration", &CartainBehavior::duration)
        .Field("delayAddAmount", &CartainBehavior::delayAddAmount)
        .Field("isSetOnStart", &CartainBehavior::isSetOnStart)
        .Field("set", &CartainBehavior::set)
        .Method("SetCurtain", &CartainBehavior::SetCurtain);
    TypeBuilder<CraneBehavior>("CraneBehavior")
        .Field("arm", &CraneBehavior::arm)
        .Field("pinches", &CraneBehavior::pinches)
        .Field("setTargetTransform", &CraneBehavior::setTargetTransform)
        .Field("armDownAmount", &CraneBehavior::armDownAmount)
        .Field("armHorizontalMoveAmount", &CraneBehavior::armHorizontalMoveAmount)
        .Field("moveDuration", &CraneBehavior::moveDuration)
        .Field("pinchDuration", &CraneBehavior::pinchDuration)
        .Field("isLoop", &CraneBehavior::isLoop);
}

}  // namespace game
