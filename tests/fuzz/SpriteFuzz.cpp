// Sprites: an image file and its optional settings file. The input is the settings text, a NUL, then
// the image bytes.

#include <cstring>

#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

// Cuts one input at its first zero byte, applies the front part to a sprite as settings and
// decodes the rest as a texture. The settings part runs for every input, while the image part
// needs the zero byte to be present.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // With no zero byte the whole input is settings. With one at offset 2 in 10 bytes, the
    // settings take 2 bytes and the image the last 7.
    const void* nul = std::memchr(data, 0, size);
    size_t jsonSize = nul ? static_cast<const uint8_t*>(nul) - data : size;

    engine::Sprite sprite;
    // Recognisable values go in first, so settings that are refused halfway through would show up
    // as a changed border.
    sprite.border = glm::vec4(1, 2, 3, 4);
    engine::FilterMode filter = engine::FilterMode::Bilinear;
    std::string error = engine::Sprite::ApplySettings(fuzz::Text(data, jsonSize), sprite, filter);
    if (!error.empty()) {
        FUZZ_CHECK(sprite.border == glm::vec4(1, 2, 3, 4) && sprite.pixelsPerUnit == 100 &&
                       filter == engine::FilterMode::Bilinear,
                   "a refused settings file changes nothing");
    } else {
        FUZZ_CHECK(sprite.pixelsPerUnit > 0, "pixels per unit stay positive");
        for (int i = 0; i < 4; ++i) FUZZ_CHECK(sprite.border[i] >= 0, "borders are never negative");
    }
    if (!nul) return 0;
    std::span<const uint8_t> image(data + jsonSize + 1, size - jsonSize - 1);
    auto tex = engine::Texture::Decode(image, "Fuzz", error);
    if (!tex) {
        FUZZ_CHECK(!error.empty(), "a refused image says why");
        return 0;
    }
    FUZZ_CHECK(tex->Width() >= 1 && tex->Height() >= 1 && tex->Width() <= engine::Texture::kMaxSide &&
                   tex->Height() <= engine::Texture::kMaxSide,
               "decoded sides within the limit");
    // Widening the first side to size_t keeps the product out of int arithmetic, where large sides
    // could overflow.
    FUZZ_CHECK(tex->Pixels().size() == size_t(tex->Width()) * tex->Height() * 4,
               "RGBA pixels for every side");
    auto whole = engine::Sprite::FromTexture(tex);
    FUZZ_CHECK(whole->Uv() == glm::vec4(0, 0, 1, 1), "a whole-image sprite covers the texture");
    return 0;
}
