// The finished frame reaching the window: a copy at the same size, a scaled copy after a resolution
// request, neither upside down.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/core/SceneFixture.h"
#include "tests/engine/render/GlEnvironment.h"

namespace engine {
namespace {

// The window's own pixels, first row at the top.
test::Frame ReadWindow() {
    test::Frame f;
    f.w = GraphicsDevice::DrawableWidth();
    f.h = GraphicsDevice::DrawableHeight();
    std::vector<uint8_t> raw(size_t(f.w) * f.h * 4);
    // Framebuffer 0 is the window itself, not the offscreen target that the frame was drawn to.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f.w, f.h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    f.px.resize(raw.size());
    size_t row = size_t(f.w) * 4;
    // GL returns the bottom row first, so output row 0 is taken from raw row h - 1.
    for (int y = 0; y < f.h; ++y) std::copy_n(&raw[size_t(f.h - 1 - y) * row], row, &f.px[size_t(y) * row]);
    return f;
}

TEST(Present, TheWindowShowsTheFinishedFrame) {
    test::SceneFixture f;
    RenderSettings::Reset();
    // The same blue in all three colours, so the background looks alike wherever it is sampled.
    RenderSettings::SetSkybox(MakeSkyMaterial({0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}));
    SceneObject* cam = f.scene->CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 0, -5});
    cam->AddComponent<Camera>();
    // A red cube in the upper half, so a flipped copy shows.
    SceneObject* cube = f.scene->CreateObject("Cube");
    cube->GetTransform().SetPosition({0, 1.2f, 0});
    auto* r = cube->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Box();
    auto red = std::make_shared<Material>("Unlit", "Red");
    red->SetColor({1, 0, 0, 1});
    r->SetSharedMaterial(red);

    for (auto [w, h] : {std::pair{270, 480}, {136, 240}}) {
        // Sets the size the frame is rendered at. The first pass matches the 270x480 window, the
        // second forces a scaled copy.
        App::OnResolutionRequest().Invoke(w, h);
        test::RenderFrame(*f.scene);
        test::Frame frame = test::ReadFrame(), window = ReadWindow();
        ASSERT_EQ(frame.w, w);
        ASSERT_EQ(window.w, 270) << "the window keeps its size";
        if (w == window.w) {
            EXPECT_TRUE(frame.px == window.px) << "a same-size copy is exact";
        } else {
            // Scaling blends neighbouring pixels, so only three points are compared, on the cube,
            // below it and near a corner, with 8 steps of slack per channel.
            for (auto [fx, fy] : {std::pair{0.5f, 0.3f}, {0.5f, 0.8f}, {0.1f, 0.1f}}) {
                glm::ivec3 a = frame.At(fx, fy), b = window.At(fx, fy);
                EXPECT_LE(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}), 8)
                    << w << "x" << h << " at " << fx << "," << fy;
            }
        }
        // Comparing frame and window alone would pass if both were upside down; these two lines
        // tie the picture to the scene.
        EXPECT_GT(window.At(0.5f, 0.3f).r, 180) << "the cube is in the upper half";
        EXPECT_GT(window.At(0.5f, 0.8f).b, 180) << "sky below it";
    }
    // The window and its resolution are shared by the whole test program, so the original size is
    // put back for later tests.
    App::OnResolutionRequest().Invoke(270, 480);
    RenderSettings::Reset();
}

}  // namespace
}  // namespace engine
