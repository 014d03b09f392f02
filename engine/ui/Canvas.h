#pragma once
// Canvas: the root of a screen-space UI. Its children draw in hierarchy order (later on top);
// canvases draw by sortingOrder. A nested canvas with overrideSorting draws as its own root.
// CanvasScaler on the canvas object sets the scale factor (reference 1080x1920 by default).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public engine::Typed<Canvas, Component> {
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    /// For nested canvases: draw (and sort) as an own root.
    bool overrideSorting = false;
    /// Canvas units to screen pixels; CanvasScaler writes it.
    float scaleFactor = 1;

    /// True when this canvas draws as a root (no canvas above it, or overrideSorting).
    bool IsRootCanvas() const;
    void Awake() override;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public engine::Typed<CanvasScaler, Component> {
  public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080, 1920};
    /// 0 = match width, 1 = match height, in between blends (in log space).
    float matchWidthOrHeight = 0;
    /// ConstantPixelSize only.
    float scaleFactor = 1;

    /// The scale factor for a screen of `width` x `height` pixels.
    float ScaleFor(int width, int height) const;
};

}  // namespace engine
