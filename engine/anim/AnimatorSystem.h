#pragma once
// AnimatorSystem: advances every enabled Animator of the scene once per frame by scaled time, after
// the frame's tweens and before LateUpdate.

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Animator;

class AnimatorSystem : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;
    /// After the tween system (-100), before systems at 0.
    int Order() const override { return -50; }
    void FrameUpdate() override;

    void Add(Animator& animator);
    void Remove(Animator& animator);

  private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
