/*
 * Keeps a list of references to animators without duplicates and updates the active ones by index,
 * sweeping out empty references after the pass.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
    for (auto& a : animators_)
        if (a.Get() == &animator) return;
    animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    // Clears the reference instead of erasing the entry, so indices stay valid if an Update
    // removes an animator during FrameUpdate.
    for (auto& a : animators_)
        if (a.Get() == &animator) a.Reset();
}

void AnimatorSystem::FrameUpdate() {
    float dt = Time::DeltaTime();
    // Animators enabled during this pass start next frame.
    size_t count = animators_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        Scene::GuardedCall(*a, "Animator", [a, dt] { a->Update(dt); });
    }
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace engine
