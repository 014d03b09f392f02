#pragma once
// Text: a string laid out in the element's rect with a font (DejaVu Sans by default), size,
// alignment and colour. Lines break at '\n' and, with wrapping on, between words.

#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public engine::Typed<Text, Graphic> {
  public:
    Text();

    std::string text;
    std::shared_ptr<const Font> font;
    /// Glyph height in canvas units.
    float fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Multiplies the font's line height.
    float lineSpacing = 1;
    /// Break lines that are wider than the rect.
    bool wrap = true;

    void SetText(const std::string& value) { text = value; }
    const std::string& GetText() const { return text; }
    /// Width and height the text takes at its size (canvas units), wrapped to `maxWidth` (<= 0: none).
    glm::vec2 PreferredSize(float maxWidth = 0) const;

    std::shared_ptr<const Texture> MainTexture() const override;
    void OnPopulateMesh(VertexHelper& vh) override;

  private:
    const Font* UsedFont() const;
    void Populate(VertexHelper& vh, const Font& f, glm::vec4 rect);

    // The triangles last built and what they were built from: a text that did not change is not
    // laid out again.
    struct Built {
        std::string text;
        const Font* font = nullptr;
        float fontSize = 0, lineSpacing = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = false;
        glm::vec4 rect{0}, color{0};
        bool valid = false;
    } built_;
    std::vector<UIVertex> builtTriangles_;
};

/// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(const std::string& s);

}  // namespace engine
