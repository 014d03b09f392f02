/*
 * Builds the list of clips that can move this enemy, then plays one of them at random on every
 * call that finds isOpen true. Awake fills _animationClips, Start gives the animator an override
 * controller of its own, and SetNextAnimation swaps a clip into that controller's "Default" entry.
 * NextIndex makes the choice and keeps its memory in selectedIndex, whose numbers are positions in
 * _animationClips, so the list must not be reordered while indices are remembered.
 */
#include "game/enemies/behaviours/SetRandomEnemyAnimation.h"

#include <algorithm>
#include <functional>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace game {

namespace {
// An excluded clip still sits in _animationClips and counts towards its size; NextIndex merely
// refuses to pick it.
bool Eligible(const engine::AnimationClip& clip) { return clip.name != "Nakayubi"; }
}  // namespace

void SetRandomEnemyAnimation::Awake() {
    animator_ = GetComponent<engine::Animator>();
    _animationClips.clear();
    for (const std::string& path : engine::Resources::List<engine::AnimationClip>("Animations")) {
        auto clip = engine::Resources::TryLoad<engine::AnimationClip>(path);
        if (!clip) continue;
        // The folder also holds other rigs' clips (the hands'); a clip none of whose curves finds a
        // bone here would leave the enemy frozen.
        bool moves = std::any_of(clip->curves.begin(), clip->curves.end(), [this](const auto& curve) {
            // Curve paths are looked up from this object's transform, and a single curve that
            // finds its bone is enough to keep the clip.
            return GetTransform().Find(curve.path) != nullptr;
        });
        if (moves) _animationClips.push_back(clip);
    }
}

void SetRandomEnemyAnimation::Start() {
    if (animator_ && animator_->Controller()) {
        std::shared_ptr<const engine::RuntimeAnimatorController> base = animator_->Controller();
        // An override controller already in place is unwrapped first, so the new one sits directly
        // on the base controller instead of on another layer of overrides.
        if (auto* previous = dynamic_cast<const engine::AnimatorOverrideController*>(base.get()))
            base = previous->Wrapped();
        overrideController_ = std::make_shared<engine::AnimatorOverrideController>(base);
        animator_->SetController(overrideController_);
    }
    SetNextAnimation();
}

int SetRandomEnemyAnimation::NextIndex(const std::function<int(int)>& draw) {
    int n = static_cast<int>(_animationClips.size());
    int eligible = 0;
    for (auto& clip : _animationClips)
        if (clip && Eligible(*clip)) ++eligible;
    // This must come before the draw loop, which ends only when it meets an eligible clip.
    if (eligible == 0) return -1;
    auto remembered = [this](int i) {
        return std::find(selectedIndex.begin(), selectedIndex.end(), i) != selectedIndex.end();
    };
    int fresh = 0;
    for (int i = 0; i < n; ++i)
        if (_animationClips[static_cast<size_t>(i)] && Eligible(*_animationClips[static_cast<size_t>(i)]) &&
            !remembered(i))
            ++fresh;
    // Without a fresh clip the draw below would never end.
    if (static_cast<int>(selectedIndex.size()) == n - 1 || fresh == 0) selectedIndex.clear();
    int index;
    do {
        // Rejected draws are simply repeated, which keeps the choice uniform among the fresh
        // clips.
        index = draw(n);
    } while (index < 0 || index >= n || remembered(index) || !_animationClips[static_cast<size_t>(index)] ||
             !Eligible(*_animationClips[static_cast<size_t>(index)]));
    selectedIndex.push_back(index);
    engine::Log::Info("_animationClipsCount:" + std::to_string(n) +
                      " selectedIndexCount:" + std::to_string(selectedIndex.size()));
    return index;
}

void SetRandomEnemyAnimation::SetNextAnimation() {
    bool wasOpen = isOpen;
    isOpen = !isOpen;
    // With isOpen false at the start, the call from Start only sets it to true; the next call is
    // the first to change the clip.
    if (!wasOpen) return;
    GetTransform().SetLocalEulerAngles(glm::vec3(0, 180, 0));
    int index = NextIndex([](int n) { return engine::Random::Range(0, n); });
    std::shared_ptr<const engine::AnimationClip> clip =
        index >= 0 ? _animationClips[static_cast<size_t>(index)] : nullptr;
    if (!clip) {
        engine::Log::Error(
            "SetRandomEnemyAnimation on '" + Object().Path() +
            "': none of its animation clips is loaded (field _animationClips); it plays Animations/Walk");
        clip = engine::Resources::TryLoad<engine::AnimationClip>("Animations/Walk");
    }
    // Without an animator or a controller at Start there is nothing to override, yet the turn and
    // the remembered index have already taken effect.
    if (!animator_ || !overrideController_) return;
    // The clip goes into the override before Play names the state, which then begins on layer 0 at
    // time 0.
    overrideController_->Set("Default", clip);
    animator_->SetController(overrideController_);
    animator_->Update(0);
    animator_->Play("Default", 0, 0);
}

}  // namespace game
