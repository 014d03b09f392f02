/*
 * Switches the level-complete banner on and off and keeps the state of the vibration toggle. Unset
 * references are skipped, so a scene may leave out parts. The toggle ignores clicks until
 * ManualStart has run with vibration supported.
 */
#include "kit/LevelComplete.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace kit {

void LevelComplete::Awake() {
    if (auto* i = image.Get()) i->SetEnabled(false);
    if (auto* c = content.Get()) c->SetActive(false);
}

void LevelComplete::Show() {
    if (auto* i = image.Get()) i->SetEnabled(true);
    if (auto* c = content.Get()) c->SetActive(true);
    if (auto* a = animator.Get()) a->Play("LevelComplete");
}

void LevelComplete::Hide() {
    if (auto* i = image.Get()) i->SetEnabled(false);
    if (auto* c = content.Get()) c->SetActive(false);
    if (auto* a = animator.Get()) a->Play("0");
}

void VibrationToggleButton::ManualStart(bool supported, bool isOn) {
    if (!supported) {
        if (auto* b = button.Get()) b->SetActive(false);
        return;
    }
    started_ = true;
    isOn_ = isOn;
    if (auto* i = icon.Get(); i && applySprite) applySprite(*i, CurrentSprite());
}

void VibrationToggleButton::OnClick() {
    if (!started_) return;
    // Stays set until the owner calls ResetClicked. Two clicks between polls leave one flag and
    // the original IsOn value.
    clicked_ = true;
    isOn_ = !isOn_;
    if (auto* i = icon.Get(); i && applySprite) applySprite(*i, CurrentSprite());
}

}  // namespace kit
