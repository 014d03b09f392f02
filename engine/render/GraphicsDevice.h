#pragma once
// GraphicsDevice: the GL side of the renderer once the platform has made a context current.
//
// Targets: cameras draw into a 3D target of screen size x render scale with the chosen multisample
// count; it is resolved (with the colour grade) into the screen target, where the UI draws at full
// screen size; Present() scales the screen target onto the window. The screen size is the window
// size until App::OnResolutionRequest asks for another back-buffer size; the window is never
// recreated for that, nor for MSAA or render scale changes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;  // renderers skipped by frustum culling
    int shadowDrawCalls = 0;
};

class GraphicsDevice {
  public:
    /// Call with a current GL 3.3 core (or GL ES 3.0) context and the drawable size in pixels.
    /// False, with an error log, when the context cannot run the shaders.
    [[nodiscard]] static bool Initialize(int drawableWidth, int drawableHeight, bool gles = false);
    static void Shutdown();
    static bool Ready();
    static bool IsGles();
    /// Bumped by every Initialize; GPU copies made under another generation are recreated.
    static uint32_t Generation();

    /// The window's drawable changed size (the screen size follows unless a resolution was requested).
    static void SetDrawableSize(int width, int height);
    static int DrawableWidth();
    static int DrawableHeight();

    /// Starts the frame's drawing once (clears the screen target); renderers call it, idempotent.
    static void BeginFrame();
    /// Scales the finished screen target onto the window framebuffer and ends the frame. The
    /// platform swaps buffers after it.
    static void Present();
    /// Blocks until the driver has carried out every command so far (for timing a frame whole).
    static void WaitIdle();

    /// The finished frame (screen target), RGBA8, first row at the top. False before any frame.
    [[nodiscard]] static bool ReadScreenPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    /// Writes the last finished frame as PNG. False, with an error log, on failure.
    [[nodiscard]] static bool Screenshot(const std::filesystem::path& file);

    /// Counters of the last finished frame.
    static FrameStats LastFrameStats();
    static FrameStats& CurrentFrameStats();
    /// Size and sample count of the 3D target as last allocated (tests read it).
    static int SceneTargetWidth();
    static int SceneTargetHeight();
    static int SceneTargetSamples();
};

}  // namespace engine
