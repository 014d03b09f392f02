#pragma once
// Scripts for previews and recordings: an ant model driven from the keyboard (or by events), a figure
// whose animation mode events switch, and a stand that holds a hand where skin pictures are taken.

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Material;
class Renderer;
}  // namespace engine

namespace game {

/// Keys 1–9 and 0 set one of the ant's animation bools (the others off); M swaps between its two
/// materials. One-off actions fall back to idle 0.5 s later.
class Ant : public engine::Typed<Ant, engine::Component> {
  public:
    /// The ant's state machine; its own when not set.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Renderer> renderer;
    std::vector<std::shared_ptr<const engine::Material>> materials;

    static constexpr std::array<const char*, 10> kBools{"idle",      "walk",   "run", "eat", "turnleft",
                                                        "turnright", "attack", "hit", "die", "launch"};
    static constexpr float kResetDelay = 0.5f;

    /// Sets `name` on and every other bool off (bindable); an unknown name logs and changes nothing.
    void Play(const std::string& name);
    /// Shows the next of its materials (bindable).
    void SwapMaterial();
    static bool IsOneOff(const std::string& name);
    const std::string& Current() const { return current_; }

    void Start() override;
    void Update() override;

  private:
    engine::Animator* TheAnimator() const;
    std::string current_ = "idle";
    float resetIn_ = 0;
    size_t material_ = 0;
};

/// SwitchAnimation(index) sets the state machine integer "Mode".
class DemoAnimationSelector : public engine::Typed<DemoAnimationSelector, engine::Component> {
  public:
    /// Its own state machine when not set.
    engine::Ref<engine::Animator> animator;
    void SwitchAnimation(int index);
};

/// Where a hand is held for a skin picture; it only carries the pose.
class SkinImageMaker : public engine::Typed<SkinImageMaker, engine::Component> {
  public:
    engine::Ref<engine::SceneObject> hand;
    glm::vec3 handPosition{0};
    glm::vec3 handRotation{0};
};

}  // namespace game
