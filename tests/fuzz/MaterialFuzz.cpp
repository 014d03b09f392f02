// Material files (.mat.json): any text gives a material or an error, never both, never a crash.

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

// Parses the input as a material with a stub texture loader, then checks that its numbers are
// finite and its textures present, and that a copy matches the source.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto loadTexture = [](const std::string& path) -> std::shared_ptr<const engine::Texture> {
        // Any other path gives null, so a file naming an unknown texture must not leave a null
        // entry in the textures map checked below.
        return path == "Textures/White" ? engine::Texture::White() : nullptr;
    };
    auto m = engine::Material::FromJson(fuzz::Text(data, size), "Fuzz", &error, loadTexture);
    FUZZ_CHECK(!m == !error.empty(), "a material comes back exactly when there is no error");
    if (!m) return 0;
    for (auto& [name, value] : m->floats) FUZZ_CHECK(std::isfinite(value), "float properties are finite");
    for (auto& [name, value] : m->vectors)
        for (int i = 0; i < 4; ++i) FUZZ_CHECK(std::isfinite(value[i]), "colour properties are finite");
    for (auto& [name, tex] : m->textures) FUZZ_CHECK(tex != nullptr, "texture properties hold a texture");
    engine::Material copy(*m);
    // The copy must have an id of its own even though its float values are equal.
    FUZZ_CHECK(copy.Id() != m->Id() && copy.floats == m->floats, "a copy keeps the values");
    return 0;
}
