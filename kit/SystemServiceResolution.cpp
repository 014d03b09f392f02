// SystemService: display resolution adaptation (render DPI, MSAA and shadow cascades).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/core/App.h"
#include "kit/SystemService.h"

namespace kit {
namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// %g drops trailing zeros, so 400 logs as "400" where std::to_string would give "400.000000".
std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

void SystemService::SetPhysicalScreen(int width, int height, float dpi) {
    // Without a size nothing of the screen is known: assume a common phone. A size without a DPI is
    // kept, and the DPI is the one that makes it a phone of that common diagonal.
    constexpr float kPhoneDiagonalInches = 5.507f;  // 1080 x 1920 at 400 dpi
    if (width <= 0 || height <= 0) {
        engine::Log::Warning("SystemService: the display reported " + std::to_string(width) + "x" +
                             std::to_string(height) + " at " + Number(dpi) +
                             " dpi; using 1080x1920 at 400 dpi instead");
        width = 1080;
        height = 1920;
        dpi = 400;
    } else if (!(dpi > 0) || !std::isfinite(dpi)) {
        // Reached for a zero, negative, NaN or infinite DPI. For example 720x1600 has a diagonal
        // of about 1754.5 pixels, which gives about 318.6 dpi.
        const float diagonal = std::sqrt(float(width) * float(width) + float(height) * float(height));
        const float assumed = diagonal / kPhoneDiagonalInches;
        engine::Log::Warning("SystemService: the display reported " + std::to_string(width) + "x" +
                             std::to_string(height) + " at " + Number(dpi) + " dpi; assuming " +
                             Number(assumed) + " dpi for that size");
        dpi = assumed;
    }
    // ApplyResolution and CalcResoScore divide by physicalDpi_, so it must be positive and finite
    // by this point.
    physicalWidth_ = width;
    physicalHeight_ = height;
    physicalDpi_ = dpi;
}

// The pointer refers into resolutionSettings.urpAssets, so changing that list can invalidate it.
// The index is checked against the current size because the list is public and may have shrunk.
const UrpAsset* SystemService::ActiveQualityAsset() const {
    if (activeAssetIndex_ < 0 || activeAssetIndex_ >= static_cast<int>(resolutionSettings.urpAssets.size()))
        return nullptr;
    return &resolutionSettings.urpAssets[static_cast<size_t>(activeAssetIndex_)];
}

float SystemService::ApplyResolution(float dpi, int msaa, bool cascade) {
    const float w = static_cast<float>(physicalWidth_), h = static_cast<float>(physicalHeight_);
    const float diagonal = std::sqrt(w * w + h * h);
    // The diagonal cancels out, leaving dpi / physicalDpi_: 200 on a 1080x1920 screen at 400 dpi
    // gives 0.5, so 540x960.
    float scale = (diagonal / physicalDpi_) * dpi / diagonal;
    float W = scale * w, H = scale * h;
    const float minVmin = static_cast<float>(resolutionSettings.minVmin);
    // Keeps the short side at minVmin or more and rescales the long side with it. With minVmin
    // 720, the 540x960 above becomes 720x1280 at scale 0.667.
    if (std::min(W, H) < minVmin) {
        if (W <= H) {
            scale = minVmin / w;
            W = minVmin;
            H = scale * h;
        } else {
            scale = minVmin / h;
            H = minVmin;
            W = scale * w;
        }
    }
    const float longSide = std::max(W, H);
    // Caps at native size, even when minVmin exceeds the native short side.
    const float finalScale = std::min(scale, 1.0f);

    auto& assets = resolutionSettings.urpAssets;
    // Thrown before any member is changed, so TryApplyResolution can catch it and carry on with
    // the old state.
    if (assets.empty())
        throw std::runtime_error(
            "ResolutionSettings.urpAssets is empty: no render quality for the long side " + Number(longSide));
    // Picks the smallest shadow map strictly larger than the long side, or the largest one if none
    // is. With maps of 512, 1024 and 2048, a long side of 960 takes 1024 and one of 2400 takes
    // 2048.
    int chosen = -1, largest = 0;
    for (int i = 0; i < static_cast<int>(assets.size()); ++i) {
        int size = assets[static_cast<size_t>(i)].mainLightShadowmapResolution;
        if (size > longSide &&
            (chosen < 0 || size < assets[static_cast<size_t>(chosen)].mainLightShadowmapResolution))
            chosen = i;
        if (size > assets[static_cast<size_t>(largest)].mainLightShadowmapResolution) largest = i;
    }
    if (chosen < 0) chosen = largest;
    UrpAsset& asset = assets[static_cast<size_t>(chosen)];

    if (msaa != 1 && msaa != 2 && msaa != 4) msaa = 1;
    asset.msaaSampleCount = msaa;
    asset.shadowCascadeCount = cascade ? 2 : 1;
    asset.shadowDistance =
        shadowDistanceOverride_ > 0 ? shadowDistanceOverride_ : resolutionSettings.GetShadowDistance(cascade);

    // Rounding up to a multiple of 4 can pass the native size by a few pixels: 1170 becomes 1172.
    const int width = RoundUp4(static_cast<int>(std::ceil(finalScale * w)));
    const int height = RoundUp4(static_cast<int>(std::ceil(finalScale * h)));
    engine::Log::Info("SetReso: " + std::to_string(width) + "x" + std::to_string(height) +
                      " physicalDpi=" + Number(physicalDpi_) + " settingDpi=" + Number(dpi) + " " +
                      Number(w) + "x" + Number(h) + " scale=" + Number(finalScale) + " shadow=" +
                      std::to_string(asset.mainLightShadowmapResolution) + " msaa=" + std::to_string(msaa) +
                      " index=" + std::to_string(chosen) + " cascadeS=" + TrueFalse(cascade));

    // The reduction is already in width and height, so the asset must not scale a second time.
    asset.renderScale = 1;
    activeAssetIndex_ = chosen;
    appliedWidth_ = width;
    appliedHeight_ = height;
    if (KitPlatform::applyRenderQuality) KitPlatform::applyRenderQuality(asset, width, height);
    // Differs from the requested DPI when the minimum or the cap took effect; in the 720x1280 case
    // a request for 200 returns about 266.7.
    return physicalDpi_ * finalScale;
}

// Takes at most one step, in the order DPI, MSAA, cascades. From 380 on a 400 dpi screen it stops
// at 400 rather than 418; with everything at its top nothing changes.
void SystemService::UpResolution(float& dpi, int& msaa, bool& cascade) const {
    if (dpi < physicalDpi_)
        dpi = std::min(dpi * 1.1f, physicalDpi_);
    else if (msaa < 4)
        msaa *= 2;
    else if (!cascade && resolutionSettings.shadowCascadeEnabled)
        cascade = true;
}

// Gives up cascades first, then MSAA, then DPI. The DPI has no lower bound here; ApplyResolution
// enforces the minimum size.
void SystemService::DownResolution(float& dpi, int& msaa, bool& cascade) const {
    if (cascade)
        cascade = false;
    else if (msaa > 1)
        msaa /= 2;
    else
        dpi = dpi / 1.1f;
}

// Folds the triple into one comparable number. With resoScoreMsaaPower 0.5, 300 dpi at MSAA 4
// without cascades scores 600.
float SystemService::CalcScoreDpi(float dpi, int msaa, bool cascaded) const {
    return dpi * std::pow(static_cast<float>(msaa), resolutionSettings.resoScoreMsaaPower) *
           (cascaded ? resolutionSettings.resoScoreCascadeFactor : 1.0f);
}

// Equals 1 at full frame rate with native DPI, MSAA 1 and no cascades. A larger resolutionPremium
// makes sharpness count for more against frame rate.
float SystemService::CalcResoScore(float fps, float dpi, int msaa, bool cascaded, float maxFps) const {
    return (fps / maxFps) *
           std::pow(CalcScoreDpi(dpi, msaa, cascaded) / physicalDpi_, resolutionSettings.resolutionPremium);
}

// Estimates what one step down or up would do to the frame rate, then draws among down, keep and
// up with chances proportional to their scores.
void SystemService::TryChangeResolution(double avgFrameTime, bool downOnly) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(avgFrameTime > 0)) return;
    const auto& rs = resolutionSettings;
    auto& sd = saveData_;
    const float d = sd.urpDpi;
    const int m = sd.msaa;
    const bool c = sd.shadowCascadeEnabled;
    const float maxFps = static_cast<float>(engine::App::RefreshRate());

    if (sd.prevFps <= 0) sd.prevFps = maxFps;
    if (sd.prevUrpDpi <= 0) sd.prevUrpDpi = sd.urpDpi;
    const float fps = static_cast<float>(1000.0 / avgFrameTime);

    const float sCur = CalcScoreDpi(d, m, c);
    const float sPrev = CalcScoreDpi(sd.prevUrpDpi, sd.prevMsaa, sd.prevShadowCascadeEnabled);
    // Running average of frames per second gained or lost per score point. The old value decays on
    // every call; a new sample enters only after the score rose, which also rules out dividing by
    // zero.
    sd.dFpsPerReso *= 1 - rs.fpsResoRatioUpdate;
    if (sCur - sPrev > 0) sd.dFpsPerReso += rs.fpsResoRatioUpdate * (fps - sd.prevFps) / (sCur - sPrev);

    float dD = d, dU = d;
    int mD = m, mU = m;
    bool cD = c, cU = c;
    DownResolution(dD, mD, cD);
    UpResolution(dU, mU, cU);
    const float sD = CalcScoreDpi(dD, mD, cD), sU = CalcScoreDpi(dU, mU, cU);
    // Linear prediction: at 60 fps with a slope of -0.1, going from score 300 to 330 predicts 57
    // fps.
    const float fpsD = fps + sd.dFpsPerReso * (sD - sCur);
    const float fpsU = fps + sd.dFpsPerReso * (sU - sCur);

    const float p = rs.resoScorePower;
    const float wKeep = std::pow(CalcResoScore(fps, d, m, c, maxFps), p);
    const float wDown = std::pow(CalcResoScore(fpsD, sD, mD, false, maxFps), p);
    const float wUp = std::pow(CalcResoScore(fpsU, sU, mU, cU, maxFps), p);
    // The range is split into down, keep and up, in that order. With weights 1, 2 and 1, a draw of
    // 0.5 goes down, 2 keeps and 3.5 goes up, though downOnly turns that last case into keep.
    const float r = randomRange(wDown + wKeep + wUp);

    float newDpi = d;
    int newMsaa = m;
    bool newCascade = c;
    if (r < wDown) {
        newDpi = sD;
        newMsaa = mD;
        newCascade = false;
    } else if (r >= wDown + wKeep && !downOnly) {
        newDpi = sU;
        newMsaa = mU;
        newCascade = cU;
    }

    // Records the triple this frame rate was measured with, before a new one is applied, so the
    // next call can compare the two.
    sd.prevFps = fps;
    sd.prevUrpDpi = d;
    sd.prevMsaa = m;
    sd.prevShadowCascadeEnabled = c;
    TryApplyResolution(newDpi, newMsaa, newCascade, fps);
}

void SystemService::TryApplyResolution(float newDpi, int newMsaa, bool newCascade, float fps) {
    auto& sd = saveData_;
    // Exact float comparison works because a "keep" draw passes the stored DPI back untouched.
    // Nothing is saved in that case.
    if (newDpi == sd.urpDpi && newMsaa == sd.msaa && newCascade == sd.shadowCascadeEnabled) return;
    const float oldDpi = sd.urpDpi;
    const int oldMsaa = sd.msaa;
    const bool oldCascade = sd.shadowCascadeEnabled;
    try {
        // Stores the effective DPI, not the requested one. If the call throws, the assignment
        // never happens and the record stays as it was.
        sd.urpDpi = ApplyResolution(newDpi, newMsaa, newCascade);
    } catch (const std::exception& e) {
        // Keep the triple in force; the level goes on at its current quality.
        engine::Log::Exception(e.what(), "kit::SystemService::TryApplyResolution");
        return;
    }
    char fpsText[32];
    std::snprintf(fpsText, sizeof fpsText, "%.2f", fps);
    engine::Log::Info(std::string("TryApplyResolution: fps=") + fpsText + " dpi: " + Number(oldDpi) + " -> " +
                      Number(sd.urpDpi) + " aa: " + std::to_string(oldMsaa) + " -> " +
                      std::to_string(newMsaa) + " shadow: " + TrueFalse(oldCascade) + " -> " +
                      TrueFalse(newCascade));
    sd.msaa = newMsaa;
    sd.shadowCascadeEnabled = newCascade;
    Save();
}

// A value of zero or less acts as no override.
void SystemService::SetShadowDistanceOverride(float value) {
    shadowDistanceOverride_ = value;
    UpdateShadowDistance();
}

void SystemService::ClearShadowDistanceOverride() {
    shadowDistanceOverride_ = 0;
    UpdateShadowDistance();
}

// Does nothing before the first ApplyResolution, which reads a stored override itself.
void SystemService::UpdateShadowDistance() {
    if (activeAssetIndex_ < 0 || activeAssetIndex_ >= static_cast<int>(resolutionSettings.urpAssets.size()))
        return;
    UrpAsset& asset = resolutionSettings.urpAssets[static_cast<size_t>(activeAssetIndex_)];
    asset.shadowDistance = shadowDistanceOverride_ > 0
                               ? shadowDistanceOverride_
                               : resolutionSettings.GetShadowDistance(saveData_.shadowCascadeEnabled);
    // Passes the last applied size again, so only the shadow distance changes.
    if (KitPlatform::applyRenderQuality)
        KitPlatform::applyRenderQuality(asset, appliedWidth_, appliedHeight_);
}

}  // namespace kit
