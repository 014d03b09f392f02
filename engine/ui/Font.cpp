#include "engine/ui/Font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// stbtt_fontinfo points into the file bytes, so ttf_ must stay unchanged for as long as this is
// used.
struct FontFace::Info {
    stbtt_fontinfo font;
};

FontFace::FontFace() : info_(std::make_unique<Info>()) {}
// Defined here, where Info is complete: unique_ptr needs the full type to delete it.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    std::ifstream in(file, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(file, ec)) {
        error = "cannot open '" + file.string() + "'";
        return nullptr;
    }
    std::unique_ptr<FontFace> face(new FontFace());
    // In one read: a system font is most of a megabyte, and it is opened on the start-up path.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        face->ttf_.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(face->ttf_.data()), size);
        face->ttf_.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    }
    const unsigned char* data = face->ttf_.data();
    // The rasteriser trusts the tables it reads: a file without a font tag never reaches it.
    int offset = face->ttf_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face->info_->font, data, offset)) {
        error = "'" + file.string() + "' is not a TrueType font";
        return nullptr;
    }
    return face;
}

float FontFace::ScaleForPixelHeight(float pixelHeight) const {
    return stbtt_ScaleForPixelHeight(&info_->font, pixelHeight);
}

float FontFace::Ascent(float scale) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    return static_cast<float>(ascent) * scale;
}

GlyphBitmap FontFace::Rasterize(uint32_t codepoint, float scale) const {
    GlyphBitmap g;
    const int code = static_cast<int>(codepoint);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is relative to the pen with y down. A glyph from 12 pixels above the baseline to 3
    // below gives y0 = -12 and y1 = 3, so top is -12 and height 15.
    stbtt_GetCodepointBitmapBox(&info_->font, code, scale, scale, &x0, &y0, &x1, &y1);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, code, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    g.left = x0;
    g.top = y0;
    // Advance and offsets are already set, so a space has no pixels but still moves the pen.
    if (x1 <= x0 || y1 <= y0) return g;
    g.width = x1 - x0;
    g.height = y1 - y0;
    g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.height), 0);
    stbtt_MakeCodepointBitmap(&info_->font, g.coverage.data(), g.width, g.height, g.width, scale, scale,
                              code);
    return g;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, float bake) {
    std::string error;
    std::unique_ptr<FontFace> face = FontFace::Open(file, error);
    if (!face) {
        Log::Error("Font: " + error);
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    // Set before Bake, which builds the atlas name from it.
    font->name = file.stem().string();
    if (!font->Bake(*face, bake)) {
        Log::Error("Font: cannot start packing '" + file.string() + "'");
        return nullptr;
    }
    return font;
}

bool Font::Bake(const FontFace& face, float bake) {
    const std::vector<unsigned char>& ttf = face.ttf_;
    const stbtt_fontinfo& info = face.info_->font;
    const int size = 1024;
    std::vector<unsigned char> alpha(size_t(size) * size);
    stbtt_pack_context pc;
    // Two pixels of padding keep filtered sampling of one glyph from picking up its neighbour.
    if (!stbtt_PackBegin(&pc, alpha.data(), size, size, 0, 2, nullptr)) return false;
    // Glyphs take twice the pixels in each direction in the atlas, but their offsets and advances
    // stay in bake pixels.
    stbtt_PackSetOversampling(&pc, 2, 2);
    // Pairs of first code point and count: {32, 95} covers 32 to 126.
    const int ranges[][2] = {{32, 95}, {160, 96}, {0x2010, 16}};  // ASCII, Latin-1, dashes and quotes
    std::vector<std::vector<stbtt_packedchar>> packed;
    for (auto& r : ranges) {
        packed.emplace_back(size_t(r[1]));
        stbtt_PackFontRange(&pc, ttf.data(), 0, bake, r[0], r[1], packed.back().data());
    }
    stbtt_PackEnd(&pc);

    bake_ = bake;
    int a, d, g;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    // Font units to bake pixels, by the same rule the packer uses for a positive size, so the line
    // metrics match the glyph quads.
    float s = stbtt_ScaleForPixelHeight(&info, bake);
    ascent_ = a * s;
    descent_ = d * s;
    lineGap_ = g * s;
    for (size_t ri = 0; ri < packed.size(); ++ri)
        for (int i = 0; i < ranges[ri][1]; ++i) {
            const stbtt_packedchar& pch = packed[ri][size_t(i)];
            Glyph gl;
            // The packer counts rows from the top while v grows upwards, so v is flipped and y1
            // becomes the bottom. Rows 256 to 320 of 1024 give v from 0.6875 to 0.75.
            gl.uv = {pch.x0 / float(size), 1 - pch.y1 / float(size), pch.x1 / float(size),
                     1 - pch.y0 / float(size)};
            // Flipped to y up as well: yoff -30 and yoff2 4 become a quad from -4 to 30 around the
            // baseline.
            gl.quad = {pch.xoff, -pch.yoff2, pch.xoff2, -pch.yoff};
            gl.advance = pch.xadvance;
            glyphs_[uint32_t(ranges[ri][0] + i)] = gl;
        }
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        // White everywhere with the coverage in alpha, so a vertex colour multiplied in gives the
        // text colour.
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
    auto atlas = std::make_shared<Texture>(size, size, std::move(rgba), name + " atlas");
    atlas->PrepareUpload();  // on the baking thread, off the first frame's
    atlas_ = std::move(atlas);
    return true;
}

Font::~Font() {
    // A font never used may still be baking: the worker writes the members about to be destroyed.
    if (baking_.valid()) baking_.wait();
}

const Font& Font::Baked() const {
    // get() empties the future, so the wait and the error happen once and later calls fall
    // straight through. A deferred bake runs here, on the calling thread.
    if (baking_.valid() && !baking_.get())
        Log::Error("Font: cannot start packing '" + name + "'; its text stays blank");
    return *this;
}

std::shared_ptr<const Font> Font::System(const std::string& n) {
    static std::map<std::string, std::shared_ptr<const Font>> cache;
    if (auto it = cache.find(n); it != cache.end()) return it->second;
    std::shared_ptr<const Font> font;
    // Only plain file stems: a name cannot climb out of the font folders.
    bool plain =
        !n.empty() && n.find_first_of("/\\") == std::string::npos && n.find("..") == std::string::npos;
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/", "/usr/local/share/fonts/"}) {
        std::filesystem::path p = std::filesystem::path(dir) / (n + ".ttf");
        if (plain && std::filesystem::exists(p)) {
            // Reading and checking the file is quick; baking the atlas is not, and the caller
            // rarely needs the glyphs before the first frame is drawn.
            std::string error;
            std::shared_ptr<FontFace> face = FontFace::Open(p, error);
            if (!face) {
                Log::Error("Font: " + error);
                break;
            }
            auto baking = std::make_shared<Font>();
            baking->name = p.stem().string();
            auto bake = [target = baking.get(), face] { return target->Bake(*face, 48); };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
            // A build without threads: the first use bakes it. (Asking for a thread anyway hangs:
            // libc++'s failed async waits for the task it could not start.)
            baking->baking_ = std::async(std::launch::deferred, bake);
#else
            try {
                baking->baking_ = std::async(std::launch::async, bake);
            } catch (const std::system_error&) {
                // No thread to spare: the first use bakes it.
                baking->baking_ = std::async(std::launch::deferred, bake);
            }
#endif
            font = std::move(baking);
            break;
        }
    }
    if (!font) Log::Error("Font: no system font named '" + n + "' (install fonts-dejavu-core)");
    cache[n] = font;
    return font;
}

std::shared_ptr<const Font> Font::Default() { return System("DejaVuSans"); }

const Glyph& Font::GetGlyph(uint32_t cp) const {
    const auto& glyphs = Baked().glyphs_;
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return it->second;
    // Returned when even '?' is absent, as after a failed bake that left the table empty. Static,
    // so the reference stays valid.
    static const Glyph none{};
    it = glyphs.find('?');
    return it != glyphs.end() ? it->second : none;
}

}  // namespace engine
