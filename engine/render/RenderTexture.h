#pragma once
// RenderTexture: a colour texture (with a depth buffer) that cameras draw into and materials sample.

#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
  public:
    /// Size in pixels; GPU storage is created on first use.
    RenderTexture(int width, int height, std::string name = "RenderTexture");
    ~RenderTexture() override;

    /// Frees the GPU storage; the next use creates it again (at the current size).
    void Release();
    /// Changes the size; storage is recreated on next use.
    void Resize(int width, int height);
    bool IsCreated() const { return framebuffer_ != 0; }

    unsigned GlHandle() const override;
    /// Framebuffer to render into (internal).
    unsigned GlFramebuffer() const;

  private:
    void Create() const;
    mutable unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    mutable uint32_t generation_ = 0;
};

}  // namespace engine
