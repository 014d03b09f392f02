#pragma once
// One headless window (offscreen GL context) for the whole test program, and helpers to read the
// rendered frame.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSettings.h"

namespace engine::test {

inline std::unique_ptr<Window>& TestWindow() {
    static std::unique_ptr<Window> window;
    return window;
}

class GlEnvironment : public ::testing::Environment {
  public:
    explicit GlEnvironment(int width = 270, int height = 480) : width_(width), height_(height) {}
    void SetUp() override {
        std::string error;
        WindowOptions o;
        o.headless = true;
        o.width = width_;
        o.height = height_;
        TestWindow() = Window::Create(o, &error);
        ASSERT_TRUE(TestWindow()) << error;
    }
    void TearDown() override { TestWindow().reset(); }

  private:
    int width_, height_;
};

/// The finished frame's pixels, first row at the top.
struct Frame {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    /// Colour at a point given in fractions of the image (x right, y down).
    glm::ivec3 At(float fx, float fy) const {
        int x = std::clamp(int(fx * w), 0, w - 1), y = std::clamp(int(fy * h), 0, h - 1);
        const uint8_t* p = &px[(size_t(y) * w + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

inline Frame ReadFrame() {
    Frame f;
    EXPECT_TRUE(GraphicsDevice::ReadScreenPixels(f.px, f.w, f.h));
    return f;
}

/// Renders one frame of `scene` (made current) on the test window.
inline void RenderFrame(Scene& scene, float dt = 1.0f / 60.0f) {
    scene.MakeCurrent();
    RunOneFrame(*TestWindow(), dt);
}

}  // namespace engine::test
