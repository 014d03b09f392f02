/*
 * Moves a part with a tween and raises an event list when the movement completes, so whatever
 * listens reacts to the arrival and not to the push. If the moving part or its goal is missing,
 * the event is raised at once, which keeps a level going without the visual. Completion callbacks
 * hold references instead of bare pointers, because an object can be destroyed while its tween
 * runs.
 */
#include "game/levelscripts/events/ButtonGimmick.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace game {

void ButtonGimmick::PushButton() {
    if (pushed_) return;
    // Set before the tween starts, so pushes during the movement are ignored as well as later
    // ones.
    pushed_ = true;
    if (!button || !goal) {
        Pressed();
        return;
    }
    engine::Ref<ButtonGimmick> self(this);
    engine::Tweens::Move(button->GetTransform(), goal->GetTransform().Position(), kPushSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (self) self->Pressed();
        });
}

// The last step of both paths through PushButton(). The material is changed before the event, so
// listeners find the button already in its pressed look.
void ButtonGimmick::Pressed() {
    if (button && pushedMat)
        if (auto* r = button->GetComponent<engine::Renderer>()) r->SetSharedMaterial(pushedMat);
    ue.Invoke();
}

void ButtonGimmick::OpenPin() {
    engine::Log::Info("start trap");
    // The pins are independent: one that is unset does not stop the other from turning.
    if (leftPin) engine::Tweens::Rotate(leftPin->GetTransform(), kLeftPinOpen, kPinSeconds);
    if (rightPin) engine::Tweens::Rotate(rightPin->GetTransform(), kRightPinOpen, kPinSeconds);
}

// There is no once-only flag here, so each completed push raises leverEvent again.
void SwitchGimmick::PushLever() {
    engine::Log::Info("Push Lever");
    if (!lever || !goal) {
        leverEvent.Invoke();
        return;
    }
    engine::Ref<SwitchGimmick> self(this);
    // A repeated push ends the lever's running tween first, so two moves do not pull on it
    // together.
    engine::Tweens::Kill(lever->GetTransform());
    // `speed` is used as a duration in seconds, so a larger value makes the lever slower.
    engine::Tweens::Move(lever->GetTransform(), goal->GetTransform().Position(), speed)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (self) self->leverEvent.Invoke();
        });
}

void GimiicButtonRatio::OnPushed() {
    if (pushed_) return;
    pushed_ = true;
    if (!buttonTop) {
        onPushed.Invoke();
        return;
    }
    engine::Transform& top = buttonTop->GetTransform();
    glm::vec3 rest = top.Position();
    // With the top at height 1, this object at height 0 and a ratio of 0.9, the top goes down to
    // 0.1.
    glm::vec3 down = glm::mix(rest, GetTransform().Position(), ratio);
    engine::Ref<GimiicButtonRatio> self(this);
    engine::Ref<engine::SceneObject> topObject = buttonTop;
    // The event is raised at the bottom of the dip, before the return starts. The top has its own
    // reference, tested after the event, so it still comes back if this component is gone, then
    // taking 0.1 s.
    engine::Tweens::Move(top, down, pushDuration).OnComplete([self, topObject, rest] {
        if (self) self->onPushed.Invoke();
        if (topObject)
            engine::Tweens::Move(topObject->GetTransform(), rest, self ? self->pushDuration : 0.1f);
    });
}

void RegisterButtonGimmickTypes() {
    using engine::TypeBuilder;
    TypeBuilder<ButtonGimmick>("ButtonGimmick")
        .Field("button", &ButtonGimmick::button)
        .Field("goal", &ButtonGimmick::goal)
        .Field("pushedMat", &ButtonGimmick::pushedMat)
        .Field("leftPin", &ButtonGimmick::leftPin)
        .Field("rightPin", &ButtonGimmick::rightPin)
        .Field("ue", &ButtonGimmick::ue)
        .Method("PushButton", &ButtonGimmick::PushButton)
        .Method("OpenPin", &ButtonGimmick::OpenPin);
    TypeBuilder<SwitchGimmick>("SwitchGimmick")
        .Field("lever", &SwitchGimmick::lever)
        .Field("goal", &SwitchGimmick::goal)
        .Field("speed", &SwitchGimmick::speed)
        .Field("leverEvent", &SwitchGimmick::leverEvent)
        .Method("PushLever", &SwitchGimmick::PushLever);
    TypeBuilder<GimiicButtonRatio>("GimiicButtonRatio")
        .Field("buttonTop", &GimiicButtonRatio::buttonTop)
        .Field("ratio", &GimiicButtonRatio::ratio)
        .Field("pushDuration", &GimiicButtonRatio::pushDuration)
        .Field("onPushed", &GimiicButtonRatio::onPushed)
        .Method("OnPushed", &GimiicButtonRatio::OnPushed);
}

}  // namespace game
