/*
 * Owns the GL framebuffers of the renderer and carries a frame through them. BeginFrame sizes the
 * targets and picks the path, cameras draw into what BindSceneTarget binds, ComposeScene brings
 * that picture onto the screen target unless it was drawn there directly, and Present copies the
 * screen target to the window and closes the frame. The scene and screen binders call BeginFrame
 * themselves, so whichever runs first opens the frame. State is shared through one Device, which
 * Initialize fills and Shutdown resets; both need the GL context current.
 */
#include "engine/render/GraphicsDevice.h"

#include <stb_image_write.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/DeviceTargets.h"
#include "engine/render/Gpu.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

// A framebuffer with its colour and depth-stencil storage. It has no destructor and copies share
// the same GL names, so the owner must call Free while the context is still current.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0, samples = 0;
    bool colorIsTexture = false;

    // Resetting the fields to zero at the end makes a second Free harmless and forces the next
    // Ensure to allocate.
    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        // Textures and renderbuffers have separate name spaces in GL, so the flag recorded by
        // Ensure decides which delete call fits.
        if (color) colorIsTexture ? glDeleteTextures(1, &color) : glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = Target{};
    }
    // Colour as a sampleable texture (samples == 1) or a multisampled renderbuffer.
    bool Ensure(int w, int h, int s, bool texture) {
        // Returns false when the existing storage is kept. The texture flag is not part of the
        // match, so a Target has to stay with one kind: screen and scene are textures, sceneMs is
        // a renderbuffer.
        if (fbo && w == width && h == height && s == samples) return false;
        Free();
        width = w;
        height = h;
        samples = s;
        colorIsTexture = texture;
        glGenFramebuffers(1, &fbo);
        // Reallocation leaves this framebuffer bound, so callers bind the one they want
        // afterwards.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (texture) {
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // The default minifying filter expects mipmaps; with the single level allocated here
            // the texture would be incomplete and could not be sampled properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        } else {
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        if (texture)
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        else
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, w, h);
        // Depth and stencil share one renderbuffer, with the same sample count as the colour,
        // since a framebuffer with mixed counts may be incomplete.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        // An incomplete target is logged but kept, and the function still returns true.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("GraphicsDevice: render target " + std::to_string(w) + "x" + std::to_string(h) +
                       " with " + std::to_string(s) + " samples is incomplete");
        return true;
    }
};

struct Device {
    // frameOpen holds from BeginFrame to Present; hasFrame turns true at the first Present and
    // tells ReadScreenPixels that the screen target has content.
    bool ready = false, gles = false, frameOpen = false, hasFrame = false;
    bool direct = false;  // this frame's cameras draw straight onto the screen target
    int drawableW = 0, drawableH = 0;
    // Once set, window resizes stop changing the screen size until Shutdown resets the Device.
    bool resolutionRequested = false;
    int resolutionListener = 0;
    Target screen, sceneMs, scene;
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowW = 0, shadowH = 0;
    // Counters gather in current while the frame is open; Present copies them to last.
    FrameStats current, last;
};
// Kept outside Device because Shutdown resets that struct: the count must go on rising over a
// restart, or GPU copies from the old context would pass for current ones.
uint32_t generation = 0;

Device& D() {
    static Device d;
    return d;
}

// Clamps to one pixel, so a window reporting 0x0 still gives a 1x1 screen, and passes the present
// DPI through unchanged.
void ApplyScreenSize(int w, int h) { App::SetScreen(std::max(w, 1), std::max(h, 1), App::Dpi()); }

/// Starts a full-screen copy of `source` through `program`: no depth, blending or culling.
void BeginCopyPass(gpu::Program& program, unsigned source) {
    glUseProgram(program.Id());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Depth writes stay off after the pass, so the caller turns them back on; otherwise a later
    // depth clear would do nothing.
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    program.Set("u_Source", 0);
}

}  // namespace

namespace gpu {
void ReleasePrograms();
}

bool GraphicsDevice::Initialize(int w, int h, bool gles) {
    Device& d = D();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current, which makes it a cheap test before
    // other GL work.
    if (!version) {
        Log::Error("GraphicsDevice: no current GL context");
        return false;
    }
    d.gles = gles;
    // Must be set before the programs are compiled: on a failed build Shutdown is called, and it
    // returns at once unless ready is set.
    d.ready = true;
    ++generation;
    SetDrawableSize(w, h);
    // The id is kept so that Shutdown can remove the listener. The lambda captures nothing and
    // goes through D() when it fires.
    d.resolutionListener = App::OnResolutionRequest().Add([](int rw, int rh) {
        if (rw <= 0 || rh <= 0) {
            Log::Error("GraphicsDevice: refused resolution " + std::to_string(rw) + "x" + std::to_string(rh));
            return;
        }
        // Set even if the requested size equals the window's, so from here on the screen size no
        // longer follows the window.
        D().resolutionRequested = true;
        ApplyScreenSize(rw, rh);
    });
    // Compile the programs every first frame draws now, so a broken driver is reported at start-up;
    // the rest (composition, unlit, particles) are built on first use.
    for (const char* name : {"Toon", "Sky", "UI", "ShadowDepth", "Present"})
        if (!gpu::GetProgram(name)) {
            Log::Error(std::string("GraphicsDevice: the ") + name + " shader does not build on " + version);
            // Undoes the listener and the Device state, so a failed start leaves Ready() false.
            // The generation stays bumped.
            Shutdown();
            return false;
        }
    Log::Info(std::string("GraphicsDevice: ") + version + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void GraphicsDevice::Shutdown() {
    Device& d = D();
    if (!d.ready) return;
    gpu::ReleasePrograms();
    d.screen.Free();
    d.sceneMs.Free();
    d.scene.Free();
    if (d.shadowFbo) glDeleteFramebuffers(1, &d.shadowFbo);
    if (d.shadowTex) glDeleteTextures(1, &d.shadowTex);
    d.shadowFbo = d.shadowTex = 0;
    // Has to come before the reset below, which wipes the listener id.
    App::OnResolutionRequest().Remove(d.resolutionListener);
    d = Device{};
}

bool GraphicsDevice::Ready() { return D().ready; }
bool GraphicsDevice::IsGles() { return D().gles; }
uint32_t GraphicsDevice::Generation() { return generation; }

// After a resolution request only the drawable size changes here, and Present scales the
// fixed-size screen target to it.
void GraphicsDevice::SetDrawableSize(int w, int h) {
    Device& d = D();
    d.drawableW = std::max(w, 1);
    d.drawableH = std::max(h, 1);
    if (!d.resolutionRequested) ApplyScreenSize(d.drawableW, d.drawableH);
}
int GraphicsDevice::DrawableWidth() { return D().drawableW; }
int GraphicsDevice::DrawableHeight() { return D().drawableH; }

void GraphicsDevice::BeginFrame() {
    Device& d = D();
    // Further calls within an open frame return here, so they neither clear what has been drawn
    // nor change the targets midway.
    if (!d.ready || d.frameOpen) return;
    d.frameOpen = true;
    d.current = FrameStats{};
    d.screen.Ensure(App::ScreenWidth(), App::ScreenHeight(), 1, true);
    // Adding 0.5 rounds to the nearest pixel: 1366 wide at scale 0.75 is 1024.5, which becomes
    // 1025. The lower bound of 1 keeps a tiny scale from asking for an empty target.
    int sw = std::max(1, int(App::ScreenWidth() * RenderSettings::RenderScale() + 0.5f));
    int sh = std::max(1, int(App::ScreenHeight() * RenderSettings::RenderScale() + 0.5f));
    int samples = RenderSettings::Msaa();
    // With nothing to compose (no post-processing, the screen's size, one sample) the scene's
    // copy onto the screen is a full-screen pass for nothing, the software rasteriser's dearest
    // kind: the cameras draw onto the screen target itself.
    const PostProcessVolume* volume = PostProcessVolume::Active();
    // For example, a 1280x720 screen at scale 1 with one sample and no active volume draws
    // directly; scale 0.5, 4 samples or a volume of weight 0.2 each turn that off. The choice
    // holds for the whole frame.
    d.direct =
        samples <= 1 && sw == d.screen.width && sh == d.screen.height && !(volume && volume->weight > 0);
    // On a direct frame the scene target is left as it was, ready for reuse if composition
    // returns.
    if (!d.direct) d.scene.Ensure(sw, sh, 1, true);
    if (samples > 1)
        d.sceneMs.Ensure(sw, sh, samples, false);
    else
        d.sceneMs.Free();
    // Bound again here because an Ensure above may have left another framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, d.screen.fbo);
    glViewport(0, 0, d.screen.width, d.screen.height);
    // glClear obeys the depth mask, so a pass that left depth writes off would otherwise keep the
    // old depth.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GraphicsDevice::Present() {
    Device& d = D();
    if (!d.ready) return;
    // Opens the frame if nothing has drawn yet, so the window then gets a cleared black picture
    // instead of an old one.
    BeginFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, d.drawableW, d.drawableH);
    // Without the program the window is not drawn, but the frame is still closed below so the next
    // one can begin.
    if (gpu::Program* p = gpu::GetProgram("Present")) {
        BeginCopyPass(*p, d.screen.color);
        // 0 when screen and window sizes match, 1 when the copy has to scale.
        p->Set("u_Scaled", d.screen.width == d.drawableW && d.screen.height == d.drawableH ? 0 : 1);
        gpu::DrawFullScreen(false);
        glDepthMask(GL_TRUE);
    }
    d.frameOpen = false;
    d.hasFrame = true;
    d.last = d.current;
}

void GraphicsDevice::WaitIdle() {
    if (D().ready) glFinish();
}

bool GraphicsDevice::ReadScreenPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    Device& d = D();
    // An open frame also qualifies, in which case the pixels are whatever has been drawn so far.
    if (!d.ready || !d.screen.fbo || (!d.hasFrame && !d.frameOpen)) return false;
    w = d.screen.width;
    h = d.screen.height;
    std::vector<uint8_t> raw(size_t(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.screen.fbo);
    // Rows come tightly packed, whatever alignment was set before, which the row arithmetic below
    // relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    size_t row = size_t(w) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with h = 3, output row 0
    // comes from raw row 2.
    for (int y = 0; y < h; ++y) std::copy_n(&raw[size_t(h - 1 - y) * row], row, &rgba[size_t(y) * row]);
    return true;
}

bool GraphicsDevice::Screenshot(const std::filesystem::path& file) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadScreenPixels(px, w, h)) {
        Log::Error("Screenshot: no finished frame to write to '" + file.string() + "'");
        return false;
    }
    // The last argument is the byte distance between rows, w * 4 because ReadScreenPixels packs
    // them without padding.
    if (!stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("Screenshot: cannot write '" + file.string() + "'");
        return false;
    }
    Log::Info("Screenshot: wrote " + file.string() + " (" + std::to_string(w) + "x" + std::to_string(h) +
              ")");
    return true;
}

FrameStats GraphicsDevice::LastFrameStats() { return D().last; }
FrameStats& GraphicsDevice::CurrentFrameStats() { return D().current; }
// A direct frame reports the screen target, since scene may still hold the size of an earlier
// composed frame.
int GraphicsDevice::SceneTargetWidth() { return D().direct ? D().screen.width : D().scene.width; }
int GraphicsDevice::SceneTargetHeight() { return D().direct ? D().screen.height : D().scene.height; }
int GraphicsDevice::SceneTargetSamples() { return D().sceneMs.fbo ? D().sceneMs.samples : 1; }

namespace device {

// Returns the size in pixels of the bound target. Pair it with ReleaseSceneTarget or ComposeScene,
// because on a direct frame it leaves alpha writes masked.
glm::ivec2 BindSceneTarget() {
    Device& d = D();
    GraphicsDevice::BeginFrame();
    // Read after BeginFrame, which may just have changed both direct and sceneMs.
    Target& t = d.sceneMs.fbo ? d.sceneMs : d.direct ? d.screen : d.scene;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, t.width, t.height);
    // The composition wrote an opaque frame whatever alpha the scene left: drawn onto the screen,
    // the scene keeps the screen's opaque alpha instead.
    if (d.direct) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    return {t.width, t.height};
}

// Restores alpha writes; left masked, they would also hold back the alpha of later clears and UI
// drawing.
void ReleaseSceneTarget() { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }

void ComposeScene(const PostProcessVolume* v) {
    Device& d = D();
    ReleaseSceneTarget();
    // The picture is already on the screen target.
    if (d.direct) return;
    if (d.sceneMs.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneMs.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.scene.fbo);
        // Resolves the samples into the texture that the shader can read. A multisample blit needs
        // equal rectangles, which holds because BeginFrame sizes both targets from the same sw and
        // sh.
        glBlitFramebuffer(0, 0, d.scene.width, d.scene.height, 0, 0, d.scene.width, d.scene.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    BindScreenTarget();
    gpu::Program* p = gpu::GetProgram("Compose");
    if (!p) return;
    BeginCopyPass(*p, d.scene.color);
    // With no volume the weight is 0 and the other values are neutral, so the pass amounts to a
    // plain copy.
    p->Set("u_Weight", v ? std::clamp(v->weight, 0.0f, 1.0f) : 0.0f);
    p->Set("u_Exposure", v ? v->exposure : 0.0f);
    p->Set("u_Contrast", v ? v->contrast : 1.0f);
    p->Set("u_Saturation", v ? v->saturation : 1.0f);
    p->Set("u_Filter", v ? v->colorFilter : glm::vec4(1));
    p->Set("u_Vignette", v ? v->vignette : 0.0f);
    gpu::DrawFullScreen();
    glDepthMask(GL_TRUE);
}

glm::ivec2 BindScreenTarget() {
    Device& d = D();
    GraphicsDevice::BeginFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, d.screen.fbo);
    glViewport(0, 0, d.screen.width, d.screen.height);
    return {d.screen.width, d.screen.height};
}

// Returns the depth texture for later sampling. The map is kept between calls and rebuilt when the
// size changes; it is not cleared here.
unsigned BindShadowTarget(int w, int h) {
    Device& d = D();
    if (!d.shadowFbo || w != d.shadowW || h != d.shadowH) {
        if (d.shadowFbo) glDeleteFramebuffers(1, &d.shadowFbo);
        if (d.shadowTex) glDeleteTextures(1, &d.shadowTex);
        glGenTextures(1, &d.shadowTex);
        glBindTexture(GL_TEXTURE_2D, d.shadowTex);
        // 16 bits resolve a few millimetres over the light's range, and half the memory of 24 is half
        // of what the software rasteriser clears and first touches (the first frame's largest buffer).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, w, h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling returns the result of a depth comparison instead of the depth: with LEQUAL, a
        // point no farther than the stored depth passes and counts as lit. Linear filtering can
        // then blend neighbouring results.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &d.shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, d.shadowTex, 0);
        // GL ES has no glDrawBuffer; the one-element form of glDrawBuffers works on both.
        GLenum none = GL_NONE;
        // This framebuffer has depth alone, so colour drawing and reading are switched off;
        // desktop GL 3.3 can otherwise report it as incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        d.shadowW = w;
        d.shadowH = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFbo);
    glViewport(0, 0, w, h);
    return d.shadowTex;
}

}  // namespace device
}  // namespace engine
