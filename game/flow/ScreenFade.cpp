/*
 * Moves the cover towards a target a little each frame and writes it to the graphic's alpha.
 * Update idles once the two are equal.
 */
#include "game/flow/ScreenFade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Graphic.h"

namespace game {

void ScreenFade::Awake() {
    if (auto* g = graphic.Get()) g->raycastTarget = false;
    Apply();
}

void ScreenFade::FadeTo(float cover, float seconds) {
    // Starting from the present cover lets a fade interrupt another without a jump.
    from_ = cover_;
    to_ = cover;
    elapsed_ = 0;
    duration_ = seconds;
    if (seconds <= 0) cover_ = cover;
    Apply();
}

void ScreenFade::Update() {
    if (cover_ == to_) return;
    elapsed_ += engine::Time::UnscaledDeltaTime();
    float t = duration_ > 0 ? std::clamp(elapsed_ / duration_, 0.0f, 1.0f) : 1.0f;
    // Smoothstep: the dip eases in and out instead of popping at its ends.
    float k = t * t * (3 - 2 * t);
    // At t = 0.25, k is 0.0625 * 2.5 = 0.156. The end assigns `to_` exactly, so the equality test
    // above can stop the fade.
    cover_ = t >= 1 ? to_ : from_ + (to_ - from_) * k;
    Apply();
}

void ScreenFade::Apply() {
    engine::Graphic* g = graphic.Get();
    if (!g) return;
    g->tintColor.a = cover_;
    g->SetEnabled(cover_ > 0);
}

}  // namespace game
