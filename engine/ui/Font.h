#pragma once
// Font: a TrueType font baked into a glyph atlas (stb_truetype) at one pixel height; texts scale
// the glyphs to their size. Covers ASCII and Latin-1; other characters draw as '?'.
// FontFace: the same rasteriser for single glyphs, for code that lays out its own atlas.

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct Glyph {
    glm::vec4 uv;       // u0, v0 (bottom), u1, v1 (top)
    glm::vec4 quad;     // x0, y0 (bottom), x1, y1 (top) relative to the pen on the baseline, bake pixels
    float advance = 0;  // bake pixels
};

/// One glyph drawn by FontFace: 8-bit coverage, row by row from the top.
struct GlyphBitmap {
    int width = 0, height = 0;
    /// The bitmap's top-left corner from the pen on the baseline, pixels, y down.
    int left = 0, top = 0;
    /// Pen advance, pixels.
    float advance = 0;
    std::vector<uint8_t> coverage;
};

class FontFace {
  public:
    /// Reads a TrueType file. Null with `error` set when it cannot be read or is not a font.
    static std::unique_ptr<FontFace> Open(const std::filesystem::path& file, std::string& error);
    ~FontFace();

    /// The scale at which ascent minus descent is `pixelHeight` pixels.
    float ScaleForPixelHeight(float pixelHeight) const;
    /// Ascent above the baseline at `scale`, pixels.
    float Ascent(float scale) const;
    /// The glyph of `codepoint` at `scale` (empty bitmap for white space or a missing glyph).
    GlyphBitmap Rasterize(uint32_t codepoint, float scale) const;

  private:
    friend class Font;
    struct Info;
    FontFace();
    std::vector<unsigned char> ttf_;
    std::unique_ptr<Info> info_;
};

class Font {
  public:
    /// Bakes the font file at `bakePixelHeight`. Null with an error log when it cannot be read.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file, float bakePixelHeight = 48);
    /// A system font by file stem ("DejaVuSans", "DejaVuSans-Bold") from the system font folders. The
    /// file is read at once (null with an error log when missing or not a font); the atlas is baked
    /// on a worker thread, and the first use of the font waits for it. Kept for the process.
    static std::shared_ptr<const Font> System(const std::string& name);
    /// DejaVu Sans (null when the font package is missing, logged once).
    static std::shared_ptr<const Font> Default();
    ~Font();

    std::string name;
    const std::shared_ptr<const Texture>& Atlas() const { return Baked().atlas_; }
    float BakeHeight() const { return Baked().bake_; }
    float Ascent() const { return Baked().ascent_; }    // bake pixels above the baseline
    float Descent() const { return Baked().descent_; }  // bake pixels below (negative)
    float LineHeight() const {
        const Font& f = Baked();
        return f.ascent_ - f.descent_ + f.lineGap_;
    }
    /// The glyph of a code point ('?' when missing).
    const Glyph& GetGlyph(uint32_t codepoint) const;

  private:
    // Fills the atlas and glyphs (`name` already set); false when packing could not start.
    bool Bake(const FontFace& face, float bake);
    // This font once its atlas is baked (waits for the worker; main thread only).
    const Font& Baked() const;

    mutable std::future<bool> baking_;
    std::shared_ptr<const Texture> atlas_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    float bake_ = 48, ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
