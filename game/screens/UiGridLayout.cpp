/*
 * Gives each active child that has a RectTransform the next free cell, so hidden or dying children
 * leave no gap.
 */
#include "game/screens/UiGridLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UiGridLayout::Arrange() {
    engine::Transform& parent = GetTransform();
    // At least one column, because cols is a divisor below.
    int cols = std::max(columns, 1);
    int index = 0;
    for (int i = 0; i < parent.ChildCount(); ++i) {
        engine::SceneObject& child = parent.GetChild(i)->Object();
        if (!child.ActiveSelf() || child.IsDestroying()) continue;
        auto* rect = child.GetComponent<engine::RectTransform>();
        if (!rect) continue;
        int row = index / cols, col = index % cols;
        glm::vec2 step = cellSize + spacing;
        // Anchored at the top centre of the parent; the row is centred on it.
        rect->anchorMin = rect->anchorMax = glm::vec2(0.5f, 1);
        rect->pivot = glm::vec2(0.5f, 1);
        rect->sizeDelta = cellSize;
        // With the default sizes and 3 columns, the cells sit at x = -300, 0 and 300, and the
        // second row at y = -320, since y grows upwards.
        rect->anchoredPosition = glm::vec2((col - (cols - 1) * 0.5f) * step.x, -row * step.y);
        ++index;
    }
}

}  // namespace game
