// Canvas scaling, rect layout, images and text meshes, mesh effects.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// Width and height ratios are blended in log space, which makes a match of 0.5 their geometric
// mean. On 1920x1080 the ratios to the 1080x1920 reference are 1.7778 and 0.5625; their product is
// 1, so the scale is 1.0, where a plain average would give 1.17.
TEST(CanvasScaler, MatchesWidthOrHeightInLogSpace) {
    CanvasScaler s;
    struct Case {
        int w, h;
        float match, expected;
    } cases[] = {{540, 960, 0, 0.5f},      {1080, 1920, 0, 1},
                 {1080, 2340, 0, 1},       {1080, 2340, 1, 2340.0f / 1920},
                 {1920, 1080, 0, 1.7778f}, {1920, 1080, 1, 0.5625f},
                 {1920, 1080, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor(c.w, c.h), c.expected, 1e-3f) << c.w << "x" << c.h << " match " << c.match;
    }
    // In this mode the screen size drops out: 540x960 gave 0.5 above, but now the result is
    // exactly `scaleFactor`.
    s.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    EXPECT_EQ(s.ScaleFor(540, 960), 2);
}

TEST(RectTransform, AnchorsPlaceElementsInScreenPixels) {
    test::UiFixture f;
    // Top-right corner, 200x100 reference pixels, pivot at its own top-right.
    Graphic* g = f.Element<Graphic>("Badge", {0, 0, 200, 100});
    RectTransform* rt = g->GetRectTransform();
    // Element() pins anchors and pivot to the bottom-left corner, so all three are moved here.
    // With both anchors on one point, `sizeDelta` remains the plain size, and the offset runs from
    // the canvas corner at (1080, 1920) to the badge's own top-right corner.
    rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(1);
    rt->anchoredPosition = {-20, -40};
    // Stretched bar along the bottom with 10 units of margin.
    Graphic* bar = f.Element<Graphic>("Bar", {0, 0, 0, 0});
    RectTransform* br = bar->GetRectTransform();
    br->anchorMin = {0, 0};
    br->anchorMax = {1, 0};
    br->pivot = {0.5f, 0};
    // The anchors span the full width, so x is added to it: 1080 - 20 = 1060 units, centred by the
    // pivot, runs from 10 to 1070, or 5 to 535 on screen. Vertically the anchors coincide, so 50
    // is the height itself: 10 to 60 units, or 5 to 30 pixels.
    br->sizeDelta = {-20, 50};
    br->anchoredPosition = {0, 10};
    f.Step();
    glm::vec3 c[4];
    // Corners run bottom-left, top-left, top-right, bottom-right, so c[0] and c[2] are opposite
    // ends of the rect.
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[2].x, 540 - 10, 1e-3f);  // (1080 - 20) / 2
    EXPECT_NEAR(c[2].y, 960 - 20, 1e-3f);
    EXPECT_NEAR(c[0].x, 540 - 10 - 100, 1e-3f);
    br->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 5, 1e-3f);
    EXPECT_NEAR(c[3].x, 535, 1e-3f);
    EXPECT_NEAR(c[0].y, 5, 1e-3f);
    EXPECT_NEAR(c[1].y, 30, 1e-3f);
    EXPECT_TRUE(br->Contains({270, 20}));
    EXPECT_FALSE(br->Contains({270, 40}));
}

TEST(RectTransform, MovingTheTransformMovesTheAnchoredPosition) {
    test::UiFixture f;
    Graphic* g = f.Element<Graphic>("Cursor", {100, 100, 50, 50});
    f.Step();
    // A tween or script moves the object in screen pixels, as on an overlay canvas.
    g->GetTransform().SetPosition({300, 400, 0});
    // This frame must adopt the written position and not put the element back where its old
    // anchored position had it. At scale 0.5, with anchors and pivot at zero, pixel (300, 400)
    // becomes (600, 800) units.
    f.Step();
    EXPECT_NEAR(g->GetTransform().Position().x, 300, 1e-3f);
    EXPECT_NEAR(g->GetRectTransform()->anchoredPosition.x, 600, 1e-3f)
        << "reference units are twice screen pixels";
    EXPECT_NEAR(g->GetRectTransform()->anchoredPosition.y, 800, 1e-3f);
}

TEST(Image, SlicedKeepsCornersAndDrawsNineQuads) {
    test::UiFixture f;
    auto tex = std::make_shared<Texture>(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255));
    auto sprite = Sprite::FromTexture(tex);
    sprite->border = {8, 8, 8, 8};
    Image* img = f.Element<Image>("Panel", {0, 0, 300, 100});
    img->sprite = sprite;
    img->type = ImageType::Sliced;
    f.Step();
    std::vector<UIVertex> tris;
    img->BuildMesh(tris);
    // The borders cut the rect into a 3x3 grid, and a quad is two triangles of three unshared
    // vertices.
    EXPECT_EQ(tris.size(), 9u * 6);
    float minX = 1e9f;
    for (auto& v : tris)
        if (v.position.x > 0.1f) minX = std::min(minX, v.position.x);
    EXPECT_NEAR(minX, 8, 1e-4f) << "the left column stays 8 units wide";
    img->fillCenter = false;
    // The vector still holds the earlier 54 vertices; BuildMesh must replace them, not append, for
    // the count to come out at 48.
    img->BuildMesh(tris);
    EXPECT_EQ(tris.size(), 8u * 6);
}

// A mesh effect like the game's text outline: eight shifted copies under the original.
class EightCopies : public BaseMeshEffect {
  public:
    void ModifyMesh(std::vector<UIVertex>& stream) override {
        // Copies go to a separate vector because growing `stream` while looping over it would
        // invalidate the iterators.
        std::vector<UIVertex> out;
        for (int i = 0; i < 8; ++i)
            for (auto v : stream) {
                v.position += glm::vec3(2, 0, 0);
                v.color = {0, 0, 0, 1};
                out.push_back(v);
            }
        // The originals go last, since later triangles are drawn over earlier ones and the text
        // has to cover its black copies.
        out.insert(out.end(), stream.begin(), stream.end());
        stream.swap(out);
    }
};

TEST(Text, LaysOutGlyphsAndMeshEffectsRebuildTheStream) {
    test::UiFixture f;
    Text* t = f.Element<Text>("Level", {0, 0, 600, 200});
    if (!Font::Default()) GTEST_SKIP() << "DejaVu fonts are not installed";
    t->text = "Level 12";
    t->fontSize = 60;
    t->alignment = TextAnchor::MiddleCenter;
    f.Step();
    std::vector<UIVertex> base;
    t->BuildMesh(base);
    EXPECT_EQ(base.size(), 7u * 6) << "seven glyphs, the space has none";
    float minX = 1e9f, maxX = -1e9f;
    for (auto& v : base) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // Compares the gap on the left with the gap on the right. The tolerance leaves room for the
    // blank space beside the outer glyphs, which need not be equal.
    EXPECT_NEAR(minX - 0, 600 - maxX, 8) << "centred";
    auto* effect = t->Object().AddComponent<EightCopies>();
    std::vector<UIVertex> outlined;
    t->BuildMesh(outlined);
    // Eight copies plus the original: 42 vertices become 378.
    EXPECT_EQ(outlined.size(), base.size() * 9);
    effect->SetEnabled(false);
    t->BuildMesh(outlined);
    EXPECT_EQ(outlined.size(), base.size()) << "a disabled effect leaves the mesh alone";
}

TEST(Text, WrapsBetweenWordsAndHonoursLineBreaks) {
    test::UiFixture f;
    Text* t = f.Element<Text>("Body", {0, 0, 300, 600});
    if (!Font::Default()) GTEST_SKIP() << "DejaVu fonts are not installed";
    t->fontSize = 40;
    t->text = "one two three four five six";
    // A width of 0 means no wrapping, so `single.y` is the height of one line and serves as the
    // unit for the checks below.
    glm::vec2 wrapped = t->PreferredSize(300), single = t->PreferredSize(0);
    EXPECT_GT(wrapped.y, single.y * 1.5f);
    EXPECT_LE(wrapped.x, 300);
    t->text = "a\nb\nc";
    EXPECT_NEAR(t->PreferredSize(0).y, single.y * 3, 1e-3f);
    // Strict, as JSON needs it: overlong forms, surrogates and cut-off sequences are replaced byte by byte.
    const struct {
        const char* text;
        // One U+FFFD stands for one rejected byte: ED A0 80 gives three, while the valid F0 9F 91
        // 8A gives the single code point U+1F44A.
        std::u32string decoded;
    } cases[] = {
        {"\xC3\xA9\xFF", {U'\u00e9', 0xFFFD}},
        {"\xF0\x9F\x91\x8A!", {U'\U0001F44A', U'!'}},
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // overlong '/'
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // a surrogate
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
        {"a\xE2\x82", {U'a', 0xFFFD, 0xFFFD}},                   // cut off
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.decoded) << c.text;
}

}  // namespace
}  // namespace engine

TEST(FontFace, RasterisesSingleGlyphsAndNamesWhatItCannotRead) {
    std::string error;
    EXPECT_EQ(engine::FontFace::Open("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // Cleared before the next attempt, so a message left from this one cannot satisfy the next
    // check.
    error.clear();
    // This source file serves as input that exists and can be read but holds no font, which
    // separates the parse error from the open error.
    EXPECT_EQ(engine::FontFace::Open(FISTFUL_TEST_DATA "/LayoutTextTest.cpp", error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    error.clear();
    // A folder opens as a stream on Linux; its "size" must not become an allocation.
    EXPECT_EQ(engine::FontFace::Open(FISTFUL_TEST_DATA, error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;

    auto face = engine::FontFace::Open("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", error);
    if (!face) GTEST_SKIP() << "DejaVu fonts are not installed: " << error;
    float scale = face->ScaleForPixelHeight(32);
    // Ascent is just the part of the 32 pixels above the baseline; the rest is left for
    // descenders.
    EXPECT_GT(face->Ascent(scale), 16);
    EXPECT_LT(face->Ascent(scale), 32);
    engine::GlyphBitmap a = face->Rasterize('A', scale);
    ASSERT_GT(a.width, 0);
    ASSERT_EQ(a.coverage.size(), static_cast<size_t>(a.width * a.height));
    // `top` is measured downwards from the baseline, so negative means above it.
    EXPECT_LT(a.top, 0) << "a capital stands above the baseline";
    EXPECT_GT(*std::max_element(a.coverage.begin(), a.coverage.end()), 200);
    engine::GlyphBitmap space = face->Rasterize(' ', scale);
    EXPECT_TRUE(space.coverage.empty());
    EXPECT_FLOAT_EQ(space.advance, a.advance) << "monospaced: a space advances like a letter";
}

// System fonts bake on a worker thread; what the first use waits for is the same font a direct load
// makes, and names that are not plain font files are refused at once.
TEST(Font, SystemFontsBakeInTheBackgroundToTheSameAtlas) {
    const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    auto direct = engine::Font::Load(file);
    if (!direct) GTEST_SKIP() << "DejaVu fonts are not installed";
    auto background = engine::Font::System("DejaVuSans-Bold");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->name, "DejaVuSans-Bold");
    EXPECT_EQ(engine::Font::System("DejaVuSans-Bold"), background) << "one bake per font";
    EXPECT_FLOAT_EQ(background->LineHeight(), direct->LineHeight());
    // Two ASCII letters, one with a descender, plus an accented letter and a dash from beyond
    // ASCII. Exactly equal uvs mean both bakes packed these glyphs in the same places.
    for (uint32_t c : {uint32_t('A'), uint32_t('g'), 0xE9u, 0x2014u}) {
        EXPECT_EQ(background->GetGlyph(c).uv, direct->GetGlyph(c).uv) << c;
        EXPECT_FLOAT_EQ(background->GetGlyph(c).advance, direct->GetGlyph(c).advance) << c;
    }
    ASSERT_NE(background->Atlas(), nullptr);
    // Matching uvs could still point at different images, so the pixels are compared as well.
    EXPECT_TRUE(background->Atlas()->Pixels() == direct->Atlas()->Pixels());

    // An unknown name, a path that climbs out of the font folder and back in, and an empty name.
    for (const char* bad : {"NoSuchFont", "../dejavu/DejaVuSans", ""}) {
        // A fresh capture per name, so an error logged for one cannot count for the next.
        engine::LogCapture log;
        EXPECT_EQ(engine::Font::System(bad), nullptr) << bad;
        EXPECT_TRUE(log.HasContaining(engine::LogType::Error, "no system font named")) << bad;
    }
}
