/*
 * Counts hits down from a starting number and slides a part away when the count reaches zero.
 */
#include "game/levelscripts/events/Clicker.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"

namespace game {

void Clicker::Start() {
    count_ = initialCount;
    if (!root) root = Object().ParentObject() ? Object().ParentObject() : &Object();
}

void Clicker::OnCollisionEnter(const engine::Collision&) {
    // A finished count stays at zero, so further hits cannot repeat the move.
    if (count_ <= 0 || engine::Time::FrameCount() == lastHitFrame_) return;
    lastHitFrame_ = engine::Time::FrameCount();
    // With initialCount 3 the count goes 2, 1, 0, and the third hit moves the part.
    if (--count_ > 0 || !root) return;
    engine::Transform& t = root->GetTransform();
    engine::Tweens::LocalMove(t, t.LocalPosition() + glm::vec3(0, 0, moveZ), moveDuration);
}

void RegisterClickerTypes() {
    using engine::TypeBuilder;
    // The lower bound matters: starting from 0, every hit would be ignored.
    TypeBuilder<Clicker>("Clicker")
        .Field("initialCount", &Clicker::initialCount, 1, Clicker::kMaxClicks)
        .Field("root", &Clicker::root)
        .Field("moveZ", &Clicker::moveZ)
        .Field("moveDuration", &Clicker::moveDuration);
}

}  // namespace game
