/*
 * Computes an element's rectangle from anchors, pivot and offsets and keeps it in step with the
 * Transform. Layout stores the parent size that the other methods build on; before the first
 * Layout it is zero and sizeDelta alone gives the size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// In a parent 800 wide, anchors 0.25 to 0.75 span 400, and a sizeDelta of -20 leaves 380.
glm::vec2 RectTransform::Size() const { return parentSize_ * (anchorMax - anchorMin) + sizeDelta; }

glm::vec4 RectTransform::Rect() const {
    glm::vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(glm::vec2 size) { sizeDelta = size - parentSize_ * (anchorMax - anchorMin); }

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    sizeDelta = glm::vec2(0);
    anchoredPosition = glm::vec2(0);
}

void RectTransform::Layout(glm::vec4 parentRect) {
    parentSize_ = {parentRect.z, parentRect.w};
    glm::vec2 ref =
        glm::vec2(parentRect.x, parentRect.y) + parentSize_ * glm::mix(anchorMin, anchorMax, pivot);
    Transform& t = GetTransform();
    glm::vec3 local = t.LocalPosition();
    // Someone moved the transform since the last layout: that move is the new anchored position.
    if (hasWritten_ && (local.x != written_.x || local.y != written_.y))
        anchoredPosition = glm::vec2(local) - ref;
    glm::vec3 want(ref + anchoredPosition, local.z);
    if (want != local) t.SetLocalPosition(want);
    // Remembers the exact value written, so the next Layout can tell an outside move from its own.
    written_ = want;
    hasWritten_ = true;
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    glm::vec4 r = Rect();
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    glm::vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.w}, {r.x + r.z, r.y + r.w}, {r.x + r.z, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec3(m * glm::vec4(c[i], 0, 1));
}

bool RectTransform::Contains(glm::vec2 p) const {
    glm::mat4 inv = glm::inverse(GetTransform().LocalToWorldMatrix());
    glm::vec4 local = inv * glm::vec4(p, 0, 1);
    glm::vec4 r = Rect();
    // Left and bottom edges count as inside, right and top do not, so neighbours sharing an edge
    // never both match.
    return local.x >= r.x && local.x < r.x + r.z && local.y >= r.y && local.y < r.y + r.w;
}

}  // namespace engine
