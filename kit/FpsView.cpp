/*
 * Smooths the unscaled frame time into two running figures and prints them as frame rates with
 * screen and ad-timer details. Update feeds Step each frame, which keeps both figures moving while
 * the overlay is hidden but builds the text only when it is visible. Show supplies the service
 * that Format reads.
 */
#include "kit/FpsView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "kit/DebugText.h"
#include "kit/SystemService.h"

namespace kit {

void FpsView::Show(SystemService& systemService) {
    systemService_ = &systemService;
    if (text) text->SetVisible(true);
}

void FpsView::Hide() {
    if (text) text->SetVisible(false);
}

bool FpsView::Visible() const { return text && text->Visible(); }

void FpsView::Step(float dt) {
    const float t = std::clamp(interpolation, 0.0f, 1.0f);
    frameTime_ += (dt - frameTime_) * t;
    // Averaging a high power lets long frames dominate. With the defaults, one 0.1 s frame after
    // steady 60 Hz gives AVG 48.0 but SPK about 14.5.
    frameTimePowered_ += (std::pow(dt, spikePower) - frameTimePowered_) * t;
    if (Visible()) text->SetText(Format());
}

std::string FpsView::Format() const {
    const SystemService* s = systemService_.Get();
    const float avg = 1.0f / frameTime_;
    const float spike = 1.0f / std::pow(frameTimePowered_, 1.0f / spikePower);
    // Falls back to the engine's screen size before Show or while no size is applied.
    const int w = s && s->AppliedWidth() > 0 ? s->AppliedWidth() : engine::App::ScreenWidth();
    const int h = s && s->AppliedHeight() > 0 ? s->AppliedHeight() : engine::App::ScreenHeight();
    char out[160];
    std::snprintf(out, sizeof out, "AVG: %.1f\nSPK: %.1f\n%dx%d(%g)\nadT: %.1f\naa%d cs%s", avg, spike, w, h,
                  s ? s->ScreenDpi() : 0.0f, s ? s->InterstitialTimer() : 0.0f, s ? s->MsaaSamples() : 1,
                  s && s->ShadowCascaded() ? "1" : "0");
    return out;
}

void FpsView::Awake() {
    // Reseeds with the actual spikePower, since the field's initial value only fits a power of 8.
    frameTimePowered_ = std::pow(frameTime_, spikePower);
    if (text) text->raycastTarget = false;  // a view only: taps reach what lies under it
}

void FpsView::Update() { Step(engine::Time::UnscaledDeltaTime()); }

}  // namespace kit
