/*
 * Prepares a canvas object for the UI, decides whether it draws as a root, and computes the scale
 * from canvas units to screen pixels.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
    UiSystem::Ensure(GetScene());
}

bool Canvas::IsRootCanvas() const {
    if (overrideSorting) return true;
    for (SceneObject* p = Object().ParentObject(); p; p = p->ParentObject())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

float CanvasScaler::ScaleFor(int width, int height) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Keeps zero and negative sizes out of the division and logarithm below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1;
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float lw = std::log2(float(width) / referenceResolution.x),
          lh = std::log2(float(height) / referenceResolution.y);
    // Blending logarithms balances opposite ratios: at m = 0.5, width doubled and height halved
    // give 1 and -1, hence scale 1.
    return std::exp2(lw + (lh - lw) * m);
}

}  // namespace engine
