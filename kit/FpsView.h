#pragma once
// FpsView: the debug frame-rate overlay: smoothed average and spike frame rates, the back-buffer
// size, the render DPI, the interstitial timer, MSAA and cascades.

#include "engine/core/Component.h"

namespace kit {

class DebugText;
class SystemService;

class FpsView : public engine::Typed<FpsView, engine::Component> {
  public:
    static constexpr const char* kTemplatePath = "Tamzo/Templates/FpsView";

    engine::Ref<DebugText> text;
    float spikePower = 8;
    float interpolation = 0.05f;

    void Show(SystemService& systemService);
    void Hide();
    bool Visible() const;

    /// One frame of `dt` unscaled seconds (Update calls it).
    void Step(float dt);
    float FrameTime() const { return frameTime_; }
    float FrameTimePowered() const { return frameTimePowered_; }
    /// The text the view shows for the current figures.
    std::string Format() const;

    void Awake() override;
    void Update() override;

  private:
    engine::Ref<SystemService> systemService_;
    // Seeded with a 60 Hz frame so the first figures are finite.
    float frameTime_ = 1.0f / 60.0f;
    float frameTimePowered_ = 1.7146776e-15f;  // (1/60)^8
};

}  // namespace kit
