#pragma once
// RectTransform: a UI element's rectangle relative to its parent's rectangle. The canvas lays
// elements out each frame and writes the object's Transform local position, so transform tweens
// and rect edits both work: a local position moved from outside becomes the new anchored position.
// Units are canvas units (reference pixels); a canvas's world space is screen pixels.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform : public engine::Typed<RectTransform, Component> {
  public:
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    /// Pivot position relative to the anchor reference point.
    glm::vec2 anchoredPosition{0};
    /// Size beyond the anchors' span (the whole size when both anchors coincide).
    glm::vec2 sizeDelta{100, 100};

    /// Rectangle in local space: x, y (bottom-left corner relative to the pivot), width, height.
    glm::vec4 Rect() const;
    glm::vec2 Size() const;
    /// Sets sizeDelta so the rectangle gets `size`.
    void SetSize(glm::vec2 size);
    /// Anchors at the parent's corners with no margins (fills the parent).
    void Stretch();

    /// Screen-pixel corners (bottom-left, top-left, top-right, bottom-right) as laid out last.
    void GetWorldCorners(glm::vec3 out[4]) const;
    /// True when a screen pixel lies inside the rectangle.
    bool Contains(glm::vec2 screenPoint) const;

    /// Lays this element out inside `parentRect` (the parent's Rect()). The canvas calls it.
    void Layout(glm::vec4 parentRect);
    /// Size the parent gave at the last layout.
    glm::vec2 ParentSize() const { return parentSize_; }

  private:
    glm::vec2 parentSize_{0};
    glm::vec3 written_{0};
    bool hasWritten_ = false;
};

}  // namespace engine
