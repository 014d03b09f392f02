// Physics settings (ProjectSettings/Physics.json): a refused file keeps the settings in force; an
// accepted one gives a symmetric collision matrix and sane numbers.

#include <cmath>

#include "engine/physics/PhysicsSettings.h"
#include "tests/fuzz/FuzzSupport.h"

// Loads the input into the shared physics settings, then checks either that a refusal changed
// nothing in the sampled values or that the accepted values hold together.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::PhysicsSettings;
    PhysicsSettings& s = PhysicsSettings::Instance();
    // The instance outlives a single input, so without the reset an earlier accepted file would
    // leak into this run and the comparison with 1000 below would fail.
    s.Reset();
    uint32_t maskBefore = s.CollisionMask(9);
    // Held as a copy, so that loading cannot change the value it is compared with later.
    std::string name7 = s.LayerName(7);
    bool loaded = s.LoadFromText(fuzz::Text(data, size), "Fuzz.json");
    if (!loaded) {
        FUZZ_CHECK(s.CollisionMask(9) == maskBefore && s.LayerName(7) == name7 && s.worldBound == 1000.0f,
                   "a refused file keeps the settings");
        return 0;
    }
    for (int a = 0; a < PhysicsSettings::kLayerCount; ++a)
        for (int b = 0; b < PhysicsSettings::kLayerCount; ++b)
            FUZZ_CHECK(s.LayersCollide(a, b) == s.LayersCollide(b, a), "the collision matrix is symmetric");
    FUZZ_CHECK(std::isfinite(s.gravity.x) && std::isfinite(s.gravity.y) && std::isfinite(s.gravity.z),
               "finite gravity");
    FUZZ_CHECK(s.worldBound > 0 && std::isfinite(s.worldBound), "a positive, finite world bound");
    FUZZ_CHECK(s.defaultSolverIterations >= 1 && s.defaultSolverIterations <= 255,
               "solver iterations 1..255");
    for (int layer = 0; layer < PhysicsSettings::kLayerCount; ++layer) {
        const std::string& name = s.LayerName(layer);
        // Layers without a name are skipped. The test asks only for some valid index, not for this
        // layer's own, so two layers sharing a name would pass.
        if (!name.empty()) FUZZ_CHECK(s.LayerIndex(name) >= 0, "a named layer is found by its name");
    }
    return 0;
}
