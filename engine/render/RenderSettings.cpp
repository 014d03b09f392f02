/*
 * Checks quality values before storing them for the whole process. Out-of-range scales, cascade
 * counts and map sizes are clamped, while a non-finite scale or an invalid distance is logged and
 * the old value stays.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {
namespace {
// The sky is built on first use and shared by getter, setter and Reset through this reference.
std::shared_ptr<const Material>& SkySlot() {
    static std::shared_ptr<const Material> sky =
        MakeSkyMaterial({0.22f, 0.5f, 0.92f, 1}, {0.72f, 0.86f, 1.0f, 1}, {0.85f, 0.88f, 0.92f, 1});
    return sky;
}
}  // namespace

std::shared_ptr<const Material> RenderSettings::Skybox() { return SkySlot(); }
void RenderSettings::SetSkybox(std::shared_ptr<const Material> m) { SkySlot() = std::move(m); }

void RenderSettings::SetRenderScale(float scale) {
    // Tested first because std::clamp would let NaN through.
    if (!std::isfinite(scale)) {
        Log::Error("RenderSettings.SetRenderScale: refused a NaN or infinite scale");
        return;
    }
    renderScale_ = std::clamp(scale, 0.25f, 2.0f);
}

void RenderSettings::SetMsaa(int samples) {
    if (samples != 1 && samples != 2 && samples != 4) {
        Log::Warning("RenderSettings.SetMsaa: " + std::to_string(samples) +
                     " samples is not 1, 2 or 4; using 1");
        samples = 1;
    }
    msaa_ = samples;
}

void RenderSettings::SetShadowCascades(int count) { cascades_ = std::clamp(count, 0, 2); }

void RenderSettings::SetShadowDistance(float distance) {
    if (!std::isfinite(distance) || distance < 0) {
        Log::Error("RenderSettings.SetShadowDistance: refused " + std::to_string(distance) +
                   "; use 0 or more");
        return;
    }
    shadowDistance_ = distance;
}

void RenderSettings::SetShadowMapSize(int size) {
    size = std::clamp(size, 128, 4096);
    // Doubling from 128 rounds up: 1000 becomes 1024, 1025 becomes 2048.
    int p = 128;
    while (p < size) p <<= 1;
    shadowMapSize_ = p;
}

// Repeats the header's initial values and the sky in SkySlot, so a changed default must be edited
// in both places.
void RenderSettings::Reset() {
    ambient_ = {0.42f, 0.45f, 0.55f, 1};
    renderScale_ = 1;
    msaa_ = 1;
    cascades_ = 1;
    shadowDistance_ = 64;
    shadowMapSize_ = 1024;
    SkySlot() = MakeSkyMaterial({0.22f, 0.5f, 0.92f, 1}, {0.72f, 0.86f, 1.0f, 1}, {0.85f, 0.88f, 0.92f, 1});
}

}  // namespace engine
