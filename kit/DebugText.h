#pragma once
// DebugText: a bitmap text graphic for debug overlays. The font texture holds 16 x 16 character cells
// (code = row * 16 + column, from the top-left); each glyph is charWidth wide and twice as high.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace kit {

class DebugText : public engine::Component {
  public:
    glm::vec4 backGroundColor{0, 0, 0, 0.5f};
    float charWidth = 12;
    float charSpace = 1;
    float lineHeight = 26;
    float margin = 6;

    /// One glyph: a rectangle in the graphic's units (origin top-left, y down) and its texture cell
    /// (uv origin top-left).
    struct Quad {
        glm::vec2 min, max;
        glm::vec2 uvMin, uvMax;
    };

    const engine::TypeInfo* Type() const override;

    const std::string& Text() const { return text_; }
    /// Sets the text; the glyph quads are rebuilt.
    void SetText(std::string text);
    const std::vector<Quad>& Glyphs() const { return glyphs_; }
    /// Glyph quads of `text` under the given metrics.
    static std::vector<Quad> Layout(const std::string& text, float charWidth, float charSpace,
                                    float lineHeight, float margin);

    /// Whether the text draws (the FPS view switches it).
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    /// Draws the graphic through the UI binding, when one is installed.
    void LateUpdate() override;

  private:
    std::string text_;
    std::vector<Quad> glyphs_;
    bool visible_ = false;
};

}  // namespace kit
