#pragma once
// DebugText: a bitmap text graphic for debug overlays. Its font texture holds 16 x 16 character
// cells (code = row * 16 + column, counted from the top-left) made from the system's monospaced font;
// each glyph is charWidth wide and twice as high, over a background rectangle.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace kit {

class DebugText : public engine::Typed<DebugText, engine::Graphic> {
  public:
    std::shared_ptr<const engine::Texture> fontTexture;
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

    void Awake() override;

    const std::string& Text() const { return text_; }
    /// Sets the text; the glyphs are rebuilt.
    void SetText(std::string text);
    const std::vector<Quad>& Glyphs() const { return glyphs_; }
    /// Glyph quads of `text` under the given metrics.
    static std::vector<Quad> Layout(const std::string& text, float charWidth, float charSpace,
                                    float lineHeight, float margin);
    /// The shared 16 x 16-cell font texture (256 x 512 pixels), made on first use.
    static std::shared_ptr<const engine::Texture> SystemFontTexture();

    /// Whether the text draws (the FPS view switches it).
    bool Visible() const { return Enabled(); }
    void SetVisible(bool visible) { SetEnabled(visible); }

    std::shared_ptr<const engine::Texture> MainTexture() const override;
    void OnPopulateMesh(engine::VertexHelper& vh) override;

  private:
    std::string text_;
    std::vector<Quad> glyphs_;
};

}  // namespace kit
