/*
 * Draws debug text as fixed-size cells from one shared font texture. SetText runs Layout, which
 * stores quads measured down from the top-left corner, and OnPopulateMesh later places them in the
 * graphic's rectangle, where y points up, over a background quad. The texture is rasterized once,
 * on first use, and carries the glyph shapes in alpha only, so the vertex colours decide what is
 * seen.
 */
#include "kit/DebugText.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace kit {

void DebugText::Awake() {
    Graphic::Awake();
    // The overlay must not catch pointer input meant for the controls beneath it.
    raycastTarget = false;
    if (!fontTexture) fontTexture = SystemFontTexture();
}

void DebugText::SetText(std::string text) {
    // Unchanged text keeps its quads, so setting the same string each frame is cheap. The metrics
    // are read only on a rebuild: a new charWidth shows with the next different text.
    if (text == text_ && !glyphs_.empty()) return;
    text_ = std::move(text);
    glyphs_ = Layout(text_, charWidth, charSpace, lineHeight, margin);
}

std::vector<DebugText::Quad> DebugText::Layout(const std::string& text, float charWidth, float charSpace,
                                               float lineHeight, float margin) {
    std::vector<Quad> quads;
    glm::vec2 pen(margin, margin);
    const float cell = 1.0f / 16.0f;
    // Works byte by byte, so a multi-byte UTF-8 character takes several cells. The unsigned type
    // keeps codes from 128 up positive, as the row and column sums need.
    for (unsigned char c : text) {
        if (c == '\n') {
            pen = {margin, pen.y + lineHeight};
            continue;
        }
        // Spaces and control codes produce no quad but still move the pen, so a tab is as wide as
        // one character.
        if (c > 32) {
            // 'A' is 65, so column 1 and row 4: u = 0.0625, v = 0.25.
            float u = static_cast<float>(c % 16) * cell, v = static_cast<float>(c / 16) * cell;
            quads.push_back({pen, pen + glm::vec2(charWidth, 2 * charWidth), {u, v}, {u + cell, v + cell}});
        }
        // With the default metrics the pen moves 13 units, which puts the third character at x = 6
        // + 26 = 32.
        pen.x += charWidth + charSpace;
    }
    return quads;
}

std::shared_ptr<const engine::Texture> DebugText::SystemFontTexture() {
    static std::shared_ptr<const engine::Texture> texture = [] {
        constexpr int kCellW = 16, kCellH = 32, kW = kCellW * 16, kH = kCellH * 16;
        std::vector<uint8_t> rgba(static_cast<size_t>(kW) * kH * 4, 0);
        // Colour is white even where alpha is 0, so bilinear filtering brings no dark fringe into
        // the glyph edges.
        for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
        // Cell 0 (a code never drawn) is solid: the background samples it.
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x) rgba[(static_cast<size_t>(y) * kW + x) * 4 + 3] = 255;
        const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
        std::string error;
        std::unique_ptr<engine::FontFace> font = engine::FontFace::Open(file, error);
        if (!font) {
            engine::Log::Error("DebugText: " + error +
                               "; install fonts-dejavu-core. Debug text draws as blocks.");
            // Without a font every cell turns opaque, so text keeps its layout and shows as
            // blocks.
            for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        } else {
            const float scale = font->ScaleForPixelHeight(kCellH * 0.8f);
            // Text 0.8 of the cell high starts a tenth of the way down, at 3.2 of 32 pixels, with
            // the baseline one ascent below that.
            const int baseline = static_cast<int>(kCellH * 0.1f + font->Ascent(scale));
            // Starts past the codes that Layout never draws, which also leaves the solid cell 0
            // untouched.
            for (uint32_t code = 33; code < 256; ++code) {
                if (code >= 127 && code < 161) continue;  // control range of Latin-1
                const engine::GlyphBitmap glyph = font->Rasterize(code, scale);
                const int cellX = static_cast<int>(code % 16) * kCellW,
                          cellY = static_cast<int>(code / 16) * kCellH;
                // Centred on its advance in the cell; what spills over the cell is cut off.
                const int left = cellX + (kCellW - static_cast<int>(glyph.advance)) / 2 + glyph.left;
                for (int y = 0; y < glyph.height; ++y) {
                    for (int x = 0; x < glyph.width; ++x) {
                        int px = left + x, py = cellY + baseline + glyph.top + y;
                        // Without this clipping a wide glyph would leave marks in the neighbouring
                        // characters' cells.
                        if (px < cellX || px >= cellX + kCellW || py < cellY || py >= cellY + kCellH)
                            continue;
                        rgba[(static_cast<size_t>(py) * kW + px) * 4 + 3] =
                            glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
                    }
                }
            }
        }
        auto t = std::make_shared<engine::Texture>(kW, kH, std::move(rgba), "DebugFont");
        t->filterMode = engine::FilterMode::Bilinear;
        return std::shared_ptr<const engine::Texture>(t);
    }();
    return texture;
}

std::shared_ptr<const engine::Texture> DebugText::MainTexture() const {
    // Covers a graphic drawn while no texture is set, for example before Awake.
    return fontTexture ? fontTexture : SystemFontTexture();
}

void DebugText::OnPopulateMesh(engine::VertexHelper& vh) {
    auto* rt = GetRectTransform();
    if (!rt) return;
    const glm::vec4 r = rt->Rect();  // x, y (bottom-left), width, height
    auto vert = [](float x, float y, glm::vec2 uv, glm::vec4 c) {
        return engine::UIVertex{{x, y, 0}, c, uv};
    };
    // v is turned over because the texture rows count from the top. Sampling the cell's centre
    // keeps filtering away from its transparent neighbours.
    const glm::vec2 solid(0.5f / 16, 1 - 0.5f / 16);  // the middle of cell 0
    // Added before the glyphs so that they draw on top of it.
    vh.AddQuad(vert(r.x, r.y, solid, backGroundColor), vert(r.x, r.y + r.w, solid, backGroundColor),
               vert(r.x + r.z, r.y + r.w, solid, backGroundColor),
               vert(r.x + r.z, r.y, solid, backGroundColor));
    const float top = r.y + r.w;
    for (const Quad& q : glyphs_) {
        // Flips y: in a rectangle 100 high with its bottom at 0, a quad from 6 to 30 below the top
        // lands between 70 and 94.
        const float x0 = r.x + q.min.x, x1 = r.x + q.max.x, y0 = top - q.max.y, y1 = top - q.min.y;
        // v flips the same way: for 'A' the cell's 0.25 to 0.3125 becomes vTop 0.75 and vBottom
        // 0.6875.
        const float u0 = q.uvMin.x, u1 = q.uvMax.x, vTop = 1 - q.uvMin.y, vBottom = 1 - q.uvMax.y;
        vh.AddQuad(vert(x0, y0, {u0, vBottom}, color), vert(x0, y1, {u0, vTop}, color),
                   vert(x1, y1, {u1, vTop}, color), vert(x1, y0, {u1, vBottom}, color));
    }
}

}  // namespace kit
