/*
 * Builds an off-screen render target lazily: sizing only records numbers and drops old GPU
 * objects, and the first request for a texture handle or framebuffer creates the colour texture,
 * depth renderbuffer and framebuffer together. The three ids are set and cleared as one, so a
 * non-zero framebuffer_ stands for all of them. generation_ remembers which graphics device made
 * them, so ids from an earlier device are forgotten, not deleted or reused.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Gpu.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, std::string n) {
    name = std::move(n);
    Resize(width, height);
}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
    // After a device change the same id numbers may name other objects, so deletion happens only
    // within the generation that created them.
    if (framebuffer_ && GraphicsDevice::Ready() && generation_ == GraphicsDevice::Generation()) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = color_ = depth_ = 0;
}

void RenderTexture::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("RenderTexture.Resize: refused " + std::to_string(width) + "x" + std::to_string(height) +
                   "; use a positive size");
        return;
    }
    // An unchanged size keeps the GPU objects and the image in them.
    if (width == width_ && height == height_) return;
    Release();
    width_ = width;
    height_ = height;
}

void RenderTexture::Create() const {
    // Has to come before the early return, or ids of an older device would count as already
    // created.
    if (generation_ != GraphicsDevice::Generation()) framebuffer_ = color_ = depth_ = 0;
    if (framebuffer_ || !GraphicsDevice::Ready()) return;
    generation_ = GraphicsDevice::Generation();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glGenFramebuffers(1, &framebuffer_);
    // The caller may be drawing into another framebuffer, so its binding is remembered here and
    // put back at the end.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("RenderTexture: framebuffer incomplete for '" + name + "'");
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
}

unsigned RenderTexture::GlHandle() const {
    Create();
    return color_;
}

unsigned RenderTexture::GlFramebuffer() const {
    Create();
    return framebuffer_;
}

}  // namespace engine
