#pragma once
// UiGridLayout: places the children of a UI element in rows of `columns` cells, left to right and top
// to bottom, centred horizontally, every frame (lists whose items come and go).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class UiGridLayout : public engine::Typed<UiGridLayout, engine::Component> {
  public:
    /// Size of one cell in canvas units.
    glm::vec2 cellSize{280, 300};
    /// Gap between cells in canvas units.
    glm::vec2 spacing{20, 20};
    int columns = 3;

    /// Places the active children now.
    void Arrange();
    void Update() override { Arrange(); }
};

}  // namespace game
