// Mip levels made on the CPU: sizes, filtering, and agreement with the driver's own mipmaps.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/render/MipChain.h"
#include "tests/engine/render/GlEnvironment.h"

namespace engine {
namespace {

// Checks NextMipLevel against texels worked out by hand and against the driver's glGenerateMipmap.
// Grey builds the small images, writing each value to all four channels so that a pixel reads as
// one number. NextMipLevel takes the pixels with their width and height and overwrites both sides
// with those of the level it returns, so repeated calls walk down to 1x1. The driver comparison
// needs the GL context of the shared test window.
std::vector<uint8_t> Grey(std::initializer_list<int> values) {
    std::vector<uint8_t> px;
    for (int v : values) px.insert(px.end(), {uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(v)});
    return px;
}

TEST(MipChain, LevelSizesAndTexels) {
    // Pairs across a row are averaged first, then the two rows, and each step rounds a half up.
    // For 0, 1 over 0, 0 the rows give 1 and 0, which blend to 1, although the plain mean of 0.25
    // would round to 0. Likewise 200 and 255 give 227.5, so 228.
    struct Case {
        const char* what;
        int w, h;
        std::vector<uint8_t> in;
        int dw, dh;
        std::vector<uint8_t> out;
    } cases[] = {
        {"2x2 is the mean, rounded half up", 2, 2, Grey({0, 2, 0, 0}), 1, 1, Grey({1})},
        {"each row rounds before the rows blend", 2, 2, Grey({0, 1, 0, 0}), 1, 1, Grey({1})},
        {"extremes", 2, 2, Grey({255, 255, 0, 0}), 1, 1, Grey({128})},
        {"4x2 pairs columns", 4, 2, Grey({0, 100, 200, 255, 0, 100, 200, 255}), 2, 1, Grey({50, 228})},
        {"one row halves only across", 4, 1, Grey({10, 20, 30, 40}), 2, 1, Grey({15, 35})},
        {"one column halves only down", 1, 4, Grey({10, 20, 30, 40}), 1, 2, Grey({15, 35})},
        {"an odd side of 3 takes its middle texel", 3, 1, Grey({0, 90, 255}), 1, 1, Grey({90})},
        {"1x1 stays", 1, 1, Grey({77}), 1, 1, Grey({77})},
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        std::vector<uint8_t> out = NextMipLevel(c.in, w, h);
        EXPECT_EQ(w, c.dw) << c.what;
        EXPECT_EQ(h, c.dh) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(MipChain, ChannelsStayApart) {
    std::vector<uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0};
    int w = 2, h = 2;
    // Red above blue, with alpha 255 above 0. Colour is not weighted by alpha: the transparent
    // blue row counts as much as the opaque red one.
    EXPECT_EQ(NextMipLevel(px, w, h), (std::vector<uint8_t>{128, 0, 128, 128}));
}

// The levels stand in for glGenerateMipmap: on the software rasteriser the tests run on they must
// come out the same, byte for byte (the first frame must not change); other drivers round their own way.
TEST(MipChain, MatchesTheDriversMipmaps) {
    ASSERT_TRUE(GraphicsDevice::Ready());
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const int tolerance = renderer && std::strstr(renderer, "llvmpipe") ? 0 : 2;
    // A fixed seed gives the same images on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Covers squares, a side that is no power of two, odd sides such as 7x5, which goes to 3x2,
    // and single rows and columns, where one side stays at 1.
    for (auto [w0, h0] : {std::pair{64, 64}, {96, 96}, {32, 8}, {7, 5}, {1, 16}, {5, 1}}) {
        std::vector<uint8_t> px(size_t(w0) * h0 * 4);
        for (auto& p : px) p = uint8_t(random());
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w0, h0, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        int w = w0, h = h0, level = 0, worst = 0;
        std::vector<uint8_t> ours = px;
        while (w > 1 || h > 1) {
            // Each level is made from our own previous one, so a rounding difference can carry on
            // into the smaller levels.
            ours = NextMipLevel(ours, w, h);
            std::vector<uint8_t> driver(ours.size());
            glGetTexImage(GL_TEXTURE_2D, ++level, GL_RGBA, GL_UNSIGNED_BYTE, driver.data());
            for (size_t i = 0; i < ours.size(); ++i) worst = std::max(worst, std::abs(ours[i] - driver[i]));
        }
        glDeleteTextures(1, &tex);
        EXPECT_LE(worst, tolerance) << w0 << "x" << h0 << " on " << (renderer ? renderer : "?");
    }
}

}  // namespace
}  // namespace engine
