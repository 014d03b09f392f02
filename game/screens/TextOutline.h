#pragma once
// TextOutline: an outline for UI text. The text's triangles are drawn eight times around it in the
// outline colour, then once unchanged on top.

#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/Graphic.h"

namespace game {

class TextOutline : public engine::Typed<TextOutline, engine::BaseMeshEffect> {
  public:
    static constexpr int amount = 8;
    glm::vec4 color{0, 0, 0, 1};
    /// Outline distance in canvas units.
    float offset = 2;

    void ModifyMesh(std::vector<engine::UIVertex>& stream) override;

  private:
    std::vector<engine::UIVertex> source_, out_;  // reused between rebuilds
};

}  // namespace game
