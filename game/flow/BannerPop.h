#pragma once
// BannerPop: each time its object is shown, it springs in from `fromScale` to full size with a small
// overshoot, in real time (the level-complete banner and its stars).

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class BannerPop : public engine::Typed<BannerPop, engine::Component> {
  public:
    /// Scale at the moment it appears (1 = no pop).
    float fromScale = 0.4f;
    /// Seconds to reach full size.
    float duration = 0.3f;
    /// Seconds after appearing before the pop starts; it waits at `fromScale` meanwhile.
    float delay = 0;
    /// Degrees turned while it pops (stars spin in).
    float spin = 0;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Tween scale_, turn_;
};

}  // namespace game
