/*
 * Lays out text as textured quads: the string is decoded, broken into lines and aligned inside the
 * element's rectangle. PreferredSize uses the same line breaking as drawing, so both agree for
 * equal widths. OnPopulateMesh keeps the finished triangles and rebuilds them only when an input
 * changes.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/Utf8.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    char32_t code = 0;
    // The loop has no step of its own and relies on NextCodePoint to advance i. Undecodable input
    // becomes U+FFFD.
    for (size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i, code) ? code : 0xFFFD);
    return out;
}

namespace {
struct Line {
    std::u32string chars;
    float width = 0;
};

// A maxWidth of 0 or less turns wrapping off, leaving only the breaks at newlines.
std::vector<Line> BreakLines(const Font& f, const std::u32string& s, float scale, float maxWidth) {
    std::vector<Line> lines(1);
    size_t lastSpace = std::u32string::npos;
    for (char32_t c : s) {
        if (c == U'\n') {
            lines.emplace_back();
            lastSpace = std::u32string::npos;
            continue;
        }
        Line& l = lines.back();
        float adv = f.GetGlyph(c).advance * scale;
        // A space never starts a wrapped line; it may run past the edge instead. An empty line
        // accepts any character, so a glyph wider than maxWidth still gets placed.
        if (maxWidth > 0 && l.width + adv > maxWidth && !l.chars.empty() && c != U' ') {
            Line next;
            if (lastSpace != std::u32string::npos) {
                // If "hello wor" overflows at "l", "wor" moves to the next line, the space is
                // dropped and "l" is added after it. Without a space, the break falls right before
                // the current character.
                next.chars = l.chars.substr(lastSpace + 1);
                l.chars.resize(lastSpace);
            }
            auto measure = [&](Line& ln) {
                ln.width = 0;
                for (char32_t k : ln.chars) ln.width += f.GetGlyph(k).advance * scale;
            };
            measure(l);
            measure(next);
            lines.push_back(std::move(next));
            lastSpace = std::u32string::npos;
        }
        Line& cur = lines.back();
        // Stored before the push, so it is the index of the space itself.
        if (c == U' ') lastSpace = cur.chars.size();
        cur.chars.push_back(c);
        cur.width += adv;
    }
    return lines;
}
}  // namespace

// A text made while a scene loads starts the fallback font's bake, so it is ready by the first frame.
Text::Text() { Font::Default(); }

const Font* Text::UsedFont() const {
    if (font) return font.get();
    static std::shared_ptr<const Font> fallback = Font::Default();
    return fallback.get();
}

std::shared_ptr<const Texture> Text::MainTexture() const {
    const Font* f = UsedFont();
    return f ? f->Atlas() : Texture::White();
}

glm::vec2 Text::PreferredSize(float maxWidth) const {
    const Font* f = UsedFont();
    if (!f) return glm::vec2(0);
    float scale = fontSize / f->BakeHeight();
    auto lines = BreakLines(*f, DecodeUtf8(text), scale, maxWidth);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    // Empty text still measures one line high, because BreakLines starts with one line.
    return {w, float(lines.size()) * f->LineHeight() * scale * lineSpacing};
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    const Font* f = UsedFont();
    RectTransform* rt = GetRectTransform();
    if (!f || !rt || text.empty()) return;
    glm::vec4 r = rt->Rect();
    Built& b = built_;
    // Each value that Populate reads has to appear here and in built_, or a change to it would
    // leave old triangles on screen.
    if (!b.valid || b.text != text || b.font != f || b.fontSize != fontSize || b.lineSpacing != lineSpacing ||
        b.alignment != alignment || b.wrap != wrap || b.rect != r || b.color != color) {
        VertexHelper fresh;
        // Lends the old vector to the helper so its storage can be reused, then swaps it back once
        // filled.
        fresh.triangles.swap(builtTriangles_);
        fresh.Clear();
        Populate(fresh, *f, r);
        builtTriangles_.swap(fresh.triangles);
        b = {text, f, fontSize, lineSpacing, alignment, wrap, r, color, true};
    }
    vh.triangles.insert(vh.triangles.end(), builtTriangles_.begin(), builtTriangles_.end());
}

void Text::Populate(VertexHelper& vh, const Font& font, glm::vec4 r) {
    const Font* f = &font;
    float scale = fontSize / f->BakeHeight();
    auto lines = BreakLines(*f, DecodeUtf8(text), scale, wrap ? r.z : 0);
    float lineH = f->LineHeight() * scale * lineSpacing;
    float total = lineH * float(lines.size());
    int a = static_cast<int>(alignment);
    // Alignment is read as a grid of three columns by three rows: 5 gives column 2 and row 1,
    // right-aligned and vertically centred.
    int col = a % 3, row = a / 3;
    // Y points up. In a rectangle from -50 to 50, a 40-high block centred gives -50 + 70 = 20, so
    // it spans 20 down to -20.
    float top = row == 0 ? r.y + r.w : row == 1 ? r.y + (r.w + total) * 0.5f : r.y + total;
    float baseline = top - f->Ascent() * scale;
    for (auto& line : lines) {
        float x = col == 0 ? r.x : col == 1 ? r.x + (r.z - line.width) * 0.5f : r.x + r.z - line.width;
        for (char32_t c : line.chars) {
            const Glyph& g = f->GetGlyph(c);
            // Glyphs without a visible quad add no triangles but still advance x.
            if (c != U' ' && g.quad.z > g.quad.x) {
                glm::vec4 q = g.quad * scale;
                float x0 = x + q.x, x1 = x + q.z, y0 = baseline + q.y, y1 = baseline + q.w;
                vh.AddQuad({{x0, y0, 0}, color, {g.uv.x, g.uv.y}}, {{x0, y1, 0}, color, {g.uv.x, g.uv.w}},
                           {{x1, y1, 0}, color, {g.uv.z, g.uv.w}}, {{x1, y0, 0}, color, {g.uv.z, g.uv.y}});
            }
            x += g.advance * scale;
        }
        baseline -= lineH;
    }
}

}  // namespace engine
