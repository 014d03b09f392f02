/*
 * Turns image bytes into CPU pixels, then into a GL texture when a draw first asks for its handle.
 * Decode checks sizes before it allocates, and the constructor passes the result to SetPixels,
 * which marks the texture dirty. GlHandle uploads while that mark is set, using levels from
 * PrepareUpload if there are any and building the rest through AddLevels. The pixels stay in
 * memory after the upload, so the texture can be rebuilt when the device generation changes.
 * Sprites add a rectangle, a border and settings on top of a shared texture.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonRead.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Gpu.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MipChain.h"

namespace engine {
namespace {
// The decoder leaves its reason empty on some damaged files.
std::string FailureReason() {
    const char* why = stbi_failure_reason();
    return why && *why ? why : "the image data is damaged";
}

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The PNG decoder grows its pixel buffer to a chunk's stated length before it reads the chunk, so a
// few bytes claiming a 2 GB chunk cost 2 GB. Every chunk must fit in the file before decoding starts.
std::string CheckPngChunks(std::span<const uint8_t> bytes) {
    // Bytes without the PNG signature pass with an empty reason, leaving other formats to the
    // decoder.
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
        return "";
    size_t at = sizeof kSignature;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so it takes
    // length + 12 bytes. A first chunk with 13 data bytes moves `at` from 8 to 33. The check below
    // keeps `at` within the file, so this unsigned subtraction cannot wrap.
    while (bytes.size() - at >= 8) {
        // Held in 64 bits so that adding 12 to a length near the 32-bit limit does not wrap round
        // to a small number and pass the check.
        uint64_t length = BigEndian32(&bytes[at]);
        bool last = std::memcmp(&bytes[at + 4], "IEND", 4) == 0;
        if (length + 12 > bytes.size() - at)
            return "a PNG chunk claims " + std::to_string(length) + " bytes past the end of the file";
        at += 12 + length;
        if (last) break;
    }
    return "";
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string n) : name(std::move(n)) {
    SetPixels(width, height, std::move(rgba));
}

Texture::~Texture() {
    // A handle from an earlier device generation is left alone: GL may have given the same number
    // to another texture since.
    if (handle_ && GraphicsDevice::Ready() && generation_ == GraphicsDevice::Generation())
        glDeleteTextures(1, &handle_);
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    FISTFUL_ASSERT(width >= 0 && height >= 0 && rgba.size() == size_t(width) * height * 4,
                   "Texture::SetPixels: pixel count must be width * height * 4");
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // Levels prepared from the old pixels must go too, or the next upload would send the old
    // image.
    prepared_.clear();
    dirty_ = true;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file) {
    std::string error;
    std::shared_ptr<Texture> tex;
    if (auto bytes = Resources::ReadFile(file, Resources::kMaxTextBytes, error))
        tex = Decode(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                     file.stem().string(), error);
    if (!tex) Log::Error("Texture: cannot decode '" + file.string() + "': " + error);
    return tex;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string name,
                                         std::string& error) {
    // The decoder takes its length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "the file is too large";
        return nullptr;
    }
    if (error = CheckPngChunks(bytes); !error.empty()) return nullptr;
    int w = 0, h = 0, n = 0;
    auto size = static_cast<int>(bytes.size());
    // The header first: a small file may claim a huge image, which must not be allocated.
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &n)) {
        error = FailureReason();
        return nullptr;
    }
    // With both sides at the 8192 limit the decoded image takes 8192 * 8192 * 4 = 268,435,456
    // bytes, which is the most one call can ask for here.
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        error = "the image is " + std::to_string(w) + "x" + std::to_string(h) + " pixels; sides must be 1.." +
                std::to_string(kMaxSide);
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds; `n` still reports the file's own channel
    // count, so sizes below use 4 and not `n`.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
    if (!data) {
        error = FailureReason();
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(px), std::move(name));
}

const std::shared_ptr<const Texture>& Texture::White() {
    // 2x2, so it has a mip level like the images it stands in for: a software rasteriser compiles a
    // program once per kind of texture bound (one level or several), and white is bound everywhere.
    static const std::shared_ptr<const Texture> white =
        std::make_shared<Texture>(2, 2, std::vector<uint8_t>(2 * 2 * 4, 255), "White");
    return white;
}

// Continues from whatever `levels` already holds. This matters when the filter changes between
// PrepareUpload and the draw: levels prepared under Point hold only level 0, and the missing mips
// are added here if the filter is now Bilinear.
void Texture::AddLevels(std::vector<std::vector<uint8_t>>& levels) const {
    if (levels.empty()) {
        // GL rows start at the bottom: flip so uv (0,0) is the bottom-left.
        std::vector<uint8_t> flipped(pixels_.size());
        size_t row = size_t(width_) * 4;
        for (int y = 0; y < height_; ++y)
            std::copy_n(&pixels_[size_t(height_ - 1 - y) * row], row, &flipped[size_t(y) * row]);
        levels.push_back(std::move(flipped));
    }
    if (filterMode == FilterMode::Point || pixels_.empty()) return;
    // Walks the size down to that of the last level present. For an 8x4 image with three levels
    // that is 8x4, 4x2, 2x1, leaving only 1x1 to build. The loop after it relies on NextMipLevel
    // to step `w` and `h` down, ending at 1x1.
    int w = width_, h = height_;
    for (size_t i = 1; i < levels.size(); ++i) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    while (w > 1 || h > 1) levels.push_back(NextMipLevel(levels.back(), w, h));
}

void Texture::PrepareUpload() {
    prepared_.clear();
    AddLevels(prepared_);
}

// Const because drawing does not change the image; the handle, dirty mark and prepared levels are
// mutable caches. Returns 0 while no device is ready and keeps the dirty mark, so a later call
// still uploads.
unsigned Texture::GlHandle() const {
    if (!GraphicsDevice::Ready()) return 0;
    // A new generation means the old handle belongs to a device that is gone. It is forgotten
    // without a delete, and the dirty mark forces a full upload under a new handle.
    if (generation_ != GraphicsDevice::Generation()) {
        handle_ = 0;
        generation_ = GraphicsDevice::Generation();
        dirty_ = true;
    }
    if (!handle_) glGenTextures(1, &handle_);
    if (dirty_) {
        // Taking the prepared levels frees their memory once this upload ends. The clear is needed
        // because a moved-from vector has no guaranteed content.
        std::vector<std::vector<uint8_t>> levels = std::move(prepared_);
        prepared_.clear();
        AddLevels(levels);
        bool point = filterMode == FilterMode::Point;
        // Point filtering uploads level 0 alone, even if mips were prepared while the filter was
        // Bilinear. An empty texture also has one level, sent with a null pointer.
        int count = point || pixels_.empty() ? 1 : int(levels.size());
        glBindTexture(GL_TEXTURE_2D, handle_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int w = width_, h = height_;
        for (int i = 0; i < count; ++i) {
            glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         levels[size_t(i)].empty() ? nullptr : levels[size_t(i)].data());
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        // GL treats a texture with a mipmapped filter as incomplete when levels it expects are
        // absent, so the range ends at the last one uploaded.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, count - 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        // Filter and wrap modes reach GL only during an upload. Set them before the first draw; a
        // later change waits until the texture is dirty again.
        GLint wrap = wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        dirty_ = false;
    }
    return handle_;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    // The name and size are read before the texture pointer is moved into the sprite, since
    // `texture` is null after that.
    s->name = name.empty() && texture ? texture->name : std::move(name);
    if (texture) s->rect = {0, 0, float(texture->Width()), float(texture->Height())};
    s->texture = std::move(texture);
    return s;
}

std::string Sprite::ApplySettings(std::string_view json, Sprite& sprite, FilterMode& filter) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object()) return "not a JSON object";
    // Values are read into copies and stored only after every field has passed, so an error leaves
    // both outputs untouched. Fields absent from the JSON keep their current values.
    glm::vec4 border = sprite.border;
    float pixelsPerUnit = sprite.pixelsPerUnit;
    FilterMode mode = filter;
    if (const auto* b = json_read::Member(j, "border")) {
        if (!b->is_array() || b->size() != 4)
            return "\"border\": expected [left, bottom, right, top] in pixels";
        for (int i = 0; i < 4; ++i)
            if (!json_read::Float((*b)[i], border[i]) || border[i] < 0)
                return "\"border\": expected 4 numbers of pixels, 0 or more";
    }
    if (const auto* p = json_read::Member(j, "pixelsPerUnit")) {
        // Written as a negated comparison so that NaN is refused as well.
        if (!json_read::Float(*p, pixelsPerUnit) || !(pixelsPerUnit > 0))
            return "\"pixelsPerUnit\": expected a number above 0";
    }
    if (const auto* f = json_read::Member(j, "filter")) {
        const std::string* name = json_read::String(*f);
        if (name && *name == "Point")
            mode = FilterMode::Point;
        else if (name && *name == "Bilinear")
            mode = FilterMode::Bilinear;
        else
            return "\"filter\": expected \"Point\" or \"Bilinear\"";
    }
    sprite.border = border;
    sprite.pixelsPerUnit = pixelsPerUnit;
    filter = mode;
    return {};
}

glm::vec4 Sprite::Uv() const {
    // Without a usable size the whole UV range is returned, which also avoids dividing by zero.
    // Otherwise a rect of {50, 0, 100, 50} in a 200x100 texture gives (0.25, 0, 0.75, 0.5).
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return {0, 0, 1, 1};
    float w = float(texture->Width()), h = float(texture->Height());
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace engine
