#pragma once
// HiddenCommand: an invisible full-screen tap pad. The screen is a 3x3 grid numbered 1..9 from the
// bottom-left; each new press appends its cell's digit to a rolling word, and onMatch runs when the
// word equals the access code. It reads the pointer itself, so it hears taps while the kit canvas is
// off and never takes them from the game.

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace kit {

class HiddenCommand : public engine::Typed<HiddenCommand, engine::Component> {
  public:
    /// Digits 1..9 set in the scene; empty means nine spaces, which never match.
    std::string accessCode;
    std::function<void()> onMatch;

    void Awake() override;
    /// A new press at screen pixel (x, y), y counted from the bottom, on a screen of width x height.
    void OnPress(float x, float y, float screenWidth, float screenHeight);
    const std::string& Word() const { return word_; }
    /// Feeds this frame's new presses (touches that began, else a mouse press).
    void Update() override;

  private:
    std::string word_;
};

}  // namespace kit
