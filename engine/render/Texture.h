#pragma once
// Textures and sprites. Pixels live on the CPU until the first draw uploads them; shared texture
// assets are immutable (std::shared_ptr<const Texture>), so the GPU copy is created lazily.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

class Texture {
  public:
    Texture() = default;
    /// An RGBA8 texture; `rgba` holds width*height*4 bytes, first row at the top.
    Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = "");
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    /// Replaces the pixels (the next draw re-uploads them).
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);

    /// Decodes a PNG (or any stb_image format); null with an error log when unreadable.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file);
    /// Decodes image bytes; null with the reason in `error` when they are unreadable or larger than
    /// kMaxSide pixels on a side.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string name,
                                           std::string& error);
    /// Longest side of a decoded image, in pixels (what GL ES 3.0 devices are sure to take).
    static constexpr int kMaxSide = 8192;
    /// A 1x1 white texture, the stand-in for "no texture".
    static const std::shared_ptr<const Texture>& White();

    /// Builds what the first draw uploads (rows in GL order, the mip levels) now, so that draw only
    /// copies it: for a texture made on a worker thread before anything draws it.
    void PrepareUpload();

    /// GL name for drawing; uploads on first use. Internal to the renderer.
    virtual unsigned GlHandle() const;

  protected:
    int width_ = 0, height_ = 0;

  private:
    // Level 0 with its rows flipped for GL, then the mip levels while filtering uses them.
    void AddLevels(std::vector<std::vector<uint8_t>>& levels) const;

    std::vector<uint8_t> pixels_;
    mutable std::vector<std::vector<uint8_t>> prepared_;  // levels made ahead, taken by the upload
    mutable unsigned handle_ = 0;
    mutable bool dirty_ = true;
    mutable uint32_t generation_ = 0;
};

/// A rectangle of a texture for UI images, with an optional 9-slice border (pixels: left, bottom,
/// right, top).
struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    glm::vec4 rect{0};    // x, y, width, height in texture pixels, origin bottom-left
    glm::vec4 border{0};  // left, bottom, right, top in pixels
    float pixelsPerUnit = 100;

    /// A sprite covering the whole texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<const Texture> texture, std::string name = "");
    glm::vec2 Size() const { return {rect.z, rect.w}; }
    bool HasBorder() const { return border != glm::vec4(0); }
    /// UV rectangle (u0, v0, u1, v1) of the sprite in its texture.
    glm::vec4 Uv() const;

    /// Reads a sprite settings file ("<name>.sprite.json": {"border": [left, bottom, right, top],
    /// "pixelsPerUnit": 100, "filter": "Point"|"Bilinear"}) into `sprite` and `filter`. On a bad value
    /// returns the field and the reason, and changes nothing.
    static std::string ApplySettings(std::string_view json, Sprite& sprite, FilterMode& filter);
};

}  // namespace engine
