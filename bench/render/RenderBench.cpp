// Render benchmark: a 300-object level at 540x960, headless (offscreen GL, Mesa llvmpipe here).
// Reports the frame time as a ratio to clearing and presenting an empty frame, and draw calls per
// frame. Draw calls should follow the number of distinct mesh/material pairs, not the object count.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

using namespace engine;

std::unique_ptr<Window>& TheWindow() {
    static std::unique_ptr<Window> w;
    return w;
}

double emptyFrameSeconds = 0;

// One frame, waited for: GL queues work, so the clock stops only when the GPU is done.
double TimedFrame() {
    auto start = std::chrono::steady_clock::now();
    RunOneFrame(*TheWindow(), 1.0f / 60.0f);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_EmptyFrame(benchmark::State& state) {
    Scene scene("Empty");
    scene.MakeCurrent();
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        total += TimedFrame();
        ++n;
    }
    emptyFrameSeconds = total / double(std::max<int64_t>(n, 1));
    state.counters["drawCalls"] = GraphicsDevice::LastFrameStats().drawCalls;
}

// 300 objects (cubes, spheres, capsules) over a ground plane, sun with shadows; range(0) materials.
void BM_Level300(benchmark::State& state) {
    int materials = int(state.range(0));
    Scene scene("Level");
    scene.MakeCurrent();
    RenderSettings::SetShadowCascades(int(state.range(1)));
    SceneObject* cam = scene.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 12, -22});
    cam->GetTransform().LookAt({0, 0, 8});
    cam->AddComponent<Camera>();
    scene.CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < materials; ++i) {
        auto m = std::make_shared<Material>("Toon");
        m->SetColor(
            {0.2f + 0.8f * float(i % 3) / 2, 0.3f + 0.7f * float(i % 5) / 4, 0.9f - 0.1f * float(i % 7), 1});
        mats.push_back(m);
    }
    auto ground = scene.CreateObject("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = Mesh::Plane();
    ground->GetTransform().SetLocalScale({4, 1, 4});
    ground->SetSharedMaterial(mats[0]);
    std::shared_ptr<const Mesh> meshes[] = {Mesh::Box(), Mesh::Sphere(), Mesh::Capsule()};
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = scene.CreateObject("Prop");
        o->GetTransform().SetPosition({float(i % 20) * 1.5f - 15, 0.5f, float(i / 20) * 1.5f});
        o->GetTransform().SetLocalScale(glm::vec3(0.6f));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = meshes[i % 3];
        r->SetSharedMaterial(mats[size_t(i / 3) % mats.size()]);
    }
    for (int i = 0; i < 3; ++i) TimedFrame();  // uploads and shader warm-up
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        total += TimedFrame();
        ++n;
    }
    double frame = total / double(std::max<int64_t>(n, 1));
    FrameStats s = GraphicsDevice::LastFrameStats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["shadowDrawCalls"] = s.shadowDrawCalls;
    state.counters["frameMs"] = frame * 1000;
    if (emptyFrameSeconds > 0) state.counters["ratioToEmpty"] = frame / emptyFrameSeconds;
    RenderSettings::Reset();
}

}  // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Level300)
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({16, 1})
    ->Args({4, 2})
    ->ArgNames({"materials", "cascades"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    WindowOptions o;
    o.headless = true;
    TheWindow() = Window::Create(o, &error);
    if (!TheWindow()) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    Time::SetDeterministic(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheWindow().reset();
    return 0;
}
