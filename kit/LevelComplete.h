#pragma once
// LevelComplete: the level-complete banner: an image switched on with its "LevelComplete" animation.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace kit {

class LevelComplete : public engine::Typed<LevelComplete, engine::Component> {
  public:
    /// The banner image (any graphic component; it is enabled and disabled).
    engine::Ref<engine::Component> image;
    engine::Ref<engine::Animator> animator;
    /// Optional: an object shown and hidden with the banner (its ribbon, stars and effects).
    engine::Ref<engine::SceneObject> content;

    void Awake() override;
    /// Image and content on, state "LevelComplete".
    void Show();
    /// Image and content off, state "0".
    void Hide();
};

/// A vibration on/off button the owner polls (Clicked, IsOn) and resets.
class VibrationToggleButton : public engine::Typed<VibrationToggleButton, engine::Component> {
  public:
    /// The button's object; deactivated when vibration is not supported.
    engine::Ref<engine::SceneObject> button;
    /// The icon graphic and the two pictures it switches between (resource paths of sprites).
    engine::Ref<engine::Component> icon;
    std::string onSprite, offSprite;

    void ManualStart(bool supported, bool isOn);
    /// The button was clicked (the UI binding calls it).
    void OnClick();
    void ResetClicked() { clicked_ = false; }
    bool Clicked() const { return clicked_; }
    bool IsOn() const { return isOn_; }
    /// The picture the icon shows now.
    const std::string& CurrentSprite() const { return isOn_ ? onSprite : offSprite; }

    /// Shows the current picture on the icon (bound by the UI binding).
    static inline std::function<void(engine::Component& icon, const std::string& sprite)> applySprite;

  private:
    bool started_ = false, clicked_ = false, isOn_ = false;
};

}  // namespace kit
