#pragma once
// ScreenFade: a full-screen graphic over the HUD that the driver fades in before a level is swapped
// and out again once the next one stands, so a cleared level gives way in a short dip instead of a cut.
// It runs in real time (hit stops and the paused hand window do not hold it) and never takes touches.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Graphic;
}

namespace game {

class ScreenFade : public engine::Typed<ScreenFade, engine::Component> {
  public:
    /// The covering graphic; its tint alpha is the cover (0 clear, 1 covered).
    engine::Ref<engine::Graphic> graphic;

    /// Covers the screen over `seconds` (real time); at once for 0 or less.
    void FadeOut(float seconds) { FadeTo(1, seconds); }
    /// Uncovers the screen over `seconds` (real time); at once for 0 or less.
    void FadeIn(float seconds) { FadeTo(0, seconds); }
    /// 0 clear .. 1 covered.
    float Cover() const { return cover_; }

    void Awake() override;
    void Update() override;

  private:
    void FadeTo(float cover, float seconds);
    void Apply();
    float cover_ = 0, from_ = 0, to_ = 0, duration_ = 0, elapsed_ = 0;
};

}  // namespace game
