// hand_images: renders every hand template into the pictures the hand screens show, so the pictures
// always match the models. Each hand is drawn twice, over black and over white; the difference gives
// the alpha, so the outline keeps its anti-aliasing on any background.
//
//   hand_images [--assets DIR] [--out DIR] [--only NAME] [--sheet FILE]
// writes DIR/HandImages/Big/<name>.png (256 px) and DIR/HandImages/Small/<name>.png (128 px);
// --sheet also writes every big picture on one coloured sheet, for a look at them side by side.

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "game/GameTypes.h"
#include "game/player/Hand.h"
#include "game/progression/MasterData.h"

namespace {

constexpr int kSize = 768;  // rendered size; the pictures are filtered down from it

// Four bytes per pixel, with rows following each other without padding. A width and height of 0
// mark a frame that could not be read.
struct Image {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
};

Image Render(engine::Window& window, engine::Camera& camera, glm::vec4 background) {
    camera.backgroundColor = background;
    // Two frames: the first lets the animator put the hand in its pose.
    engine::RunOneFrame(window, 1.0f / 60.0f);
    engine::RunOneFrame(window, 1.0f / 60.0f);
    Image image;
    if (!engine::GraphicsDevice::ReadScreenPixels(image.px, image.w, image.h)) image.w = image.h = 0;
    return image;
}

/// Alpha from the two backgrounds: a covered pixel looks the same over both.
std::vector<uint8_t> Matte(const Image& black, const Image& white) {
    // With colour c and coverage a, black shows c*a and white shows c*a + (1-a), so their
    // difference is 1-a. Example: 100 over black and 228 over white differ by 0.502, which gives
    // alpha 0.498 (stored as 127) and the colour 100 / 0.498, stored as 201. Both images must have
    // the same size, which main checks first.
    std::vector<uint8_t> out(black.px.size());
    for (size_t i = 0; i + 3 < black.px.size(); i += 4) {
        float diff = 0;
        for (int c = 0; c < 3; ++c) diff += (white.px[i + c] - black.px[i + c]) / 255.0f;
        // The mean of the three channels evens out their rounding. An alpha of one step (1/255) or
        // less gets colour 0 below, which avoids dividing by almost nothing.
        float alpha = std::clamp(1.0f - diff / 3.0f, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c)
            out[i + c] =
                alpha > 0.004f ? static_cast<uint8_t>(std::min(255.0f, black.px[i + c] / alpha + 0.5f)) : 0;
        out[i + 3] = static_cast<uint8_t>(alpha * 255 + 0.5f);
    }
    return out;
}

/// The square around everything drawn, with a margin, so every hand fills its picture alike.
struct Square {
    int x = 0, y = 0, side = kSize;
};

Square Fit(const std::vector<uint8_t>& rgba) {
    // The bounds start inverted, so x1 stays at -1 when no pixel has an alpha above 8; the whole
    // frame is returned in that case.
    int x0 = kSize, y0 = kSize, x1 = -1, y1 = -1;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (rgba[(size_t(y) * kSize + x) * 4 + 3] > 8) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // Example: a hand over x 200 to 500 and y 100 to 500 has a longer extent of 400, so the side
    // is 448 + 2 = 450 and the corner is (350 - 225, 300 - 225) = (125, 75). The added 2 keeps the
    // side above zero for a single pixel. The square may reach past the render, which Resample
    // allows for.
    int side = static_cast<int>(std::max(x1 - x0, y1 - y0) * 1.12f) + 2;
    return {(x0 + x1) / 2 - side / 2, (y0 + y1) / 2 - side / 2, side};
}

/// Box filter of `square` into `outSize` pixels, with premultiplied colour so transparent pixels do
/// not darken the edge; outside the render counts as transparent.
std::vector<uint8_t> Resample(const std::vector<uint8_t>& rgba, Square square, int outSize) {
    std::vector<uint8_t> out(static_cast<size_t>(outSize) * outSize * 4);
    float step = static_cast<float>(square.side) / outSize;
    for (int y = 0; y < outSize; ++y)
        for (int x = 0; x < outSize; ++x) {
            float sum[4] = {0, 0, 0, 0};
            int count = 0;
            // The end of one output pixel's range is the start of the next, so no source pixel is
            // skipped or used twice when shrinking. With side 450 and outSize 256 the step is
            // about 1.76: output 0 takes source column 0, output 1 takes columns 1 and 2.
            int sx0 = square.x + static_cast<int>(x * step),
                sx1 = square.x + static_cast<int>((x + 1) * step);
            int sy0 = square.y + static_cast<int>(y * step),
                sy1 = square.y + static_cast<int>((y + 1) * step);
            // The max keeps at least one source pixel per output pixel when the square is smaller
            // than the output and a range would be empty; source pixels are then repeated.
            for (int sy = sy0; sy <= std::max(sy0, sy1 - 1); ++sy)
                for (int sx = sx0; sx <= std::max(sx0, sx1 - 1); ++sx) {
                    // Counted before the bounds check, so that positions outside the render lower
                    // the average alpha.
                    ++count;
                    if (sx < 0 || sy < 0 || sx >= kSize || sy >= kSize) continue;
                    const uint8_t* p = &rgba[(size_t(sy) * kSize + sx) * 4];
                    float a = p[3] / 255.0f;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    sum[3] += a;
                }
            uint8_t* o = &out[(size_t(y) * outSize + x) * 4];
            // Colour is divided by the summed alpha, not by the count. One opaque pixel of 200
            // beside one transparent pixel gives colour 200 with alpha 128, where a plain average
            // would darken it to 100.
            for (int c = 0; c < 3; ++c) o[c] = sum[3] > 0 ? static_cast<uint8_t>(sum[c] / sum[3] + 0.5f) : 0;
            o[3] = static_cast<uint8_t>(sum[3] / count * 255 + 0.5f);
        }
    return out;
}

bool WritePng(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int size) {
    std::error_code ec;
    // An error here is not reported by itself; the write below then fails and logs the file.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4)) {
        engine::Log::Error("hand_images: cannot write " + file.string() + "; check the folder is writable");
        return false;
    }
    return true;
}

/// Every hand of every skin group, once each, in table order of the largest group.
std::vector<std::string> AllHands() {
    std::vector<std::string> names;
    // The order of the groups decides the order of the result, since a name already found in an
    // earlier group is skipped.
    for (const char* group : {"v023_On_Add4", "v023_On_Add4_2", "v022_On", "v022_Off"})
        for (const game::HandMaster& hand : game::MasterData(group).hands)
            if (std::find(names.begin(), names.end(), hand.name) == names.end()) names.push_back(hand.name);
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = FISTFUL_SOURCE_ASSETS, outDir;
    std::string only;
    std::filesystem::path sheetFile;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--assets")
            assets = argv[i + 1];
        else if (arg == "--out")
            outDir = argv[i + 1];
        else if (arg == "--only")
            only = argv[i + 1];
        else if (arg == "--sheet")
            sheetFile = argv[i + 1];
        else {
            std::fprintf(stderr,
                         "hand_images: unknown option %s\nusage: hand_images [--assets DIR] "
                         "[--out DIR] [--only NAME] [--sheet FILE]\n",
                         argv[i]);
            return 2;
        }
    }
    // Without --out the pictures go into the asset folder itself.
    if (outDir.empty()) outDir = assets;
    engine::Resources::SetRoot(assets);
    game::RegisterGameTypes();
    engine::Time::SetDeterministic(true);

    engine::WindowOptions windowOptions;
    // The window must be kSize square, because Fit and Resample index the pixels with kSize.
    windowOptions.width = windowOptions.height = kSize;
    windowOptions.headless = true;
    std::string error;
    auto window = engine::Window::Create(windowOptions, &error);
    if (!window) {
        std::fprintf(stderr, "hand_images: no GL context (%s)\n", error.c_str());
        return 1;
    }

    int failures = 0;
    constexpr int kBig = 256, kSmall = 128, kColumns = 4;
    std::vector<std::vector<uint8_t>> bigs;
    for (const std::string& name : AllHands()) {
        if (!only.empty() && name != only) continue;
        // A fresh scene for each hand, destroyed at the end of the pass, keeps earlier hands out
        // of the picture.
        engine::Scene scene("HandImages");
        // Instantiate below is given no scene, so the current one has to be set first.
        scene.MakeCurrent();
        auto* cameraObject = scene.CreateObject("Camera");
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->fieldOfView = 30;
        auto* lightObject = scene.CreateObject("Sun");
        lightObject->GetTransform().SetEulerAngles({40, -150, 0});
        auto* light = lightObject->AddComponent<engine::Light>();
        light->shadows = engine::LightShadows::None;
        light->intensity = 1.0f;

        engine::SceneObject* hand = engine::Templates::Instantiate("Hands/" + name);
        auto* component = hand ? hand->GetComponent<game::Hand>() : nullptr;
        // The rigid body is required as well as the component, because the camera is aimed by its
        // position.
        if (!component || !component->Rigidbody()) {
            engine::Log::Error("hand_images: Hands/" + name + " is not a hand template; no picture written");
            ++failures;
            continue;
        }
        // Three-quarter view from in front and above: the side of the hand that faces an enemy.
        glm::vec3 centre = component->Rigidbody()->GetTransform().Position() + glm::vec3(0, 0.05f, -0.35f);
        cameraObject->GetTransform().SetPosition(centre + glm::vec3(1.5f, 1.4f, 2.6f));
        // Comes after the position is set, since the view direction is worked out from it.
        cameraObject->GetTransform().LookAt(centre);

        Image black = Render(*window, *camera, {0, 0, 0, 1});
        Image white = Render(*window, *camera, {1, 1, 1, 1});
        // Also catches a failed read, which has size 0, before Matte and Fit index the pixels by
        // the expected size.
        if (black.w != kSize || black.h != kSize || white.w != kSize || white.h != kSize) {
            engine::Log::Error("hand_images: the frame of " + name + " could not be read");
            ++failures;
            continue;
        }
        std::vector<uint8_t> rgba = Matte(black, white);
        Square square = Fit(rgba);
        bigs.push_back(Resample(rgba, square, kBig));
        bool ok = WritePng(outDir / "HandImages/Big" / (name + ".png"), bigs.back(), kBig);
        // The write stands before "&& ok" so that the small picture is written even when the big
        // one failed. A hand adds at most one failure.
        ok =
            WritePng(outDir / "HandImages/Small" / (name + ".png"), Resample(rgba, square, kSmall), kSmall) &&
            ok;
        if (!ok) ++failures;
        std::printf("%s\n", name.c_str());
    }
    if (!sheetFile.empty() && !bigs.empty()) {
        // Rounds up, so a last row that is only partly filled gets its space: 9 hands in 4 columns
        // give 12 / 4 = 3 rows.
        int rows = static_cast<int>((bigs.size() + kColumns - 1) / kColumns);
        int width = kBig * kColumns, height = kBig * rows;
        std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4);
        for (size_t i = 0; i < sheet.size(); i += 4) {
            sheet[i] = 60, sheet[i + 1] = 90, sheet[i + 2] = 140, sheet[i + 3] = 255;
        }
        for (size_t k = 0; k < bigs.size(); ++k) {
            // Places the pictures row by row: number 5 goes to column 1, row 1, at pixel (256,
            // 256).
            int ox = static_cast<int>(k % kColumns) * kBig, oy = static_cast<int>(k / kColumns) * kBig;
            for (int y = 0; y < kBig; ++y)
                for (int x = 0; x < kBig; ++x) {
                    const uint8_t* p = &bigs[k][(size_t(y) * kBig + x) * 4];
                    uint8_t* o = &sheet[((size_t(oy) + y) * width + ox + x) * 4];
                    // Blends over the sheet colour in whole numbers: 200 at alpha 128 over 60
                    // gives (25600 + 7620) / 255 = 130. The sheet's own alpha stays 255.
                    for (int c = 0; c < 3; ++c)
                        o[c] = static_cast<uint8_t>((p[c] * p[3] + o[c] * (255 - p[3])) / 255);
                }
        }
        if (!stbi_write_png(sheetFile.string().c_str(), width, height, 4, sheet.data(), width * 4))
            ++failures;
    }
    // Exit codes: 0 when nothing failed, 1 for a failed picture, sheet or window, 2 for an unknown
    // option.
    return failures ? 1 : 0;
}
