#pragma once
// SetRandomEnemyAnimation: every second call switches the enemy to a fresh random clip of
// "Animations/", not repeating one until most have played.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
struct AnimationClip;
class Animator;
class AnimatorOverrideController;
}  // namespace engine

namespace game {

class SetRandomEnemyAnimation : public engine::Typed<SetRandomEnemyAnimation, engine::Component> {
  public:
    /// Flips on every call; the clip changes on the calls that find it true.
    bool isOpen = false;

    /// Clips loaded at creation (run time): those of "Animations/" that move this skeleton.
    std::vector<std::shared_ptr<const engine::AnimationClip>> _animationClips;
    /// Indices played since the last reset (run time).
    std::vector<int> selectedIndex;

    /// Toggles isOpen; when it was true, faces the camera and plays a fresh random clip.
    void SetNextAnimation();
    /// The next index in [0, clip count) not yet remembered (and not "Nakayubi"); remembers it.
    /// -1 when no clip qualifies. `draw(n)` gives a uniform int in [0, n).
    int NextIndex(const std::function<int(int)>& draw);

    void Awake() override;
    void Start() override;

  private:
    engine::Ref<engine::Animator> animator_;
    std::shared_ptr<engine::AnimatorOverrideController> overrideController_;
};

}  // namespace game
