// Engine core costs: building a template instance, and one frame of many components.
// Goals: a 500-node template instantiates in under 2 ms; a frame of 10,000 components with empty
// updates takes under 0.5 ms.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using namespace engine;

/// A typical small gameplay component: a few tuning values and a reference.
class Part : public engine::Typed<Part, Component> {
  public:
    void Update() override {}
    float mass = 1;
    glm::vec3 offset{0};
    Ref<SceneObject> anchor;
};

/// Does nothing each frame: measures the frame loop itself.
class Idle : public Component {
  public:
    void Update() override {}
};

void Register() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAssetTypes();
    TypeBuilder<Part>("Part")
        .Field("mass", &Part::mass)
        .Field("offset", &Part::offset)
        .Field("anchor", &Part::anchor);
}

nlohmann::json Node(int i) {
    return {{"name", "n" + std::to_string(i)},
            {"position", {i * 0.1, 0, 1}},
            {"rotation", {0, i % 360, 0}},
            {"components",
             {{{"type", "Part"}, {"mass", 2.5}, {"offset", {0, 1, 0}}, {"anchor", {{"ref", ""}}}}}}};
}

/// Root, 20 groups, 24 leaves each, 19 more: 500 nodes.
Template FiveHundredNodes() {
    Template t{"Bench/Level", Node(0)};
    int id = 1;
    for (int g = 0; g < 20; ++g) {
        nlohmann::json group = Node(id++);
        for (int k = 0; k < 24; ++k) group["children"].push_back(Node(id++));
        (*t.root)["children"].push_back(group);
    }
    while (id < 500) (*t.root)["children"].push_back(Node(id++));
    return t;
}

void BM_Instantiate500Nodes(benchmark::State& state) {
    Register();
    Scene scene("Bench");
    Template tmpl = FiveHundredNodes();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        SceneObject* root = Templates::Instantiate(tmpl);
        auto end = std::chrono::steady_clock::now();
        if (!root) state.SkipWithError(Templates::LastError().c_str());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        scene.DestroyImmediate(root);
        scene.FlushDestroys();
    }
}
BENCHMARK(BM_Instantiate500Nodes)->UseManualTime()->Unit(benchmark::kMillisecond);

/// 20 nested enemies of 25 nodes each (a level built from enemy templates).
void BM_Instantiate500NodesNested(benchmark::State& state) {
    Register();
    std::string pattern = (std::filesystem::temp_directory_path() / "fistful-bench-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    std::filesystem::create_directories(dir / "Templates");
    nlohmann::json enemy = Node(0);
    for (int k = 1; k < 25; ++k) enemy["children"].push_back(Node(k));
    std::ofstream(dir / "Templates/Enemy.json") << enemy.dump();
    Template level{"Bench/Nested", {{"name", "Level"}}};
    for (int e = 0; e < 20; ++e)
        (*level.root)["children"].push_back({{"template", "Templates/Enemy"}, {"position", {e, 0, 0}}});
    Resources::SetRoot(dir);
    Scene scene("Bench");
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        SceneObject* root = Templates::Instantiate(level);
        auto end = std::chrono::steady_clock::now();
        if (!root) state.SkipWithError(Templates::LastError().c_str());
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        scene.DestroyImmediate(root);
        scene.FlushDestroys();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Instantiate500NodesNested)->UseManualTime()->Unit(benchmark::kMillisecond);

/// One frame (Tick) of `total` components, `perObject` on each object, objects `depth` levels below a
/// root (depth 0: roots), all with Update doing nothing.
void BM_FrameOfEmptyUpdates(benchmark::State& state) {
    Time::Reset();
    Time::SetDeterministic(true);
    Scene scene("Bench");
    const int total = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    const int depth = static_cast<int>(state.range(2));
    for (int i = 0; i < total / perObject; ++i) {
        Transform* parent = nullptr;
        if (depth > 0 && i % 100 == 0) {
            for (int d = 0; d < depth; ++d) parent = &scene.CreateObject("group", parent)->GetTransform();
        }
        SceneObject* o = scene.CreateObject("o", depth > 0 ? &scene.Roots().back()->GetTransform() : nullptr);
        if (depth > 0) {
            Transform* t = &scene.Roots().back()->GetTransform();
            while (t->ChildCount() > 0 && t->GetChild(0) != &o->GetTransform()) t = t->GetChild(0);
            o->GetTransform().SetParent(t, false);
        }
        for (int k = 0; k < perObject; ++k) o->AddComponent<Idle>();
    }
    scene.Tick(1.0f / 60);  // Start runs once, outside the measurement
    for (auto _ : state) scene.Tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_FrameOfEmptyUpdates)
    ->Args({10000, 1, 0})
    ->Args({10000, 10, 0})
    ->Args({10000, 1, 6})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
