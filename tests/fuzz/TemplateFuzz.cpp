// Templates (levels, enemies, screens): any file builds a whole instance or nothing, with an error;
// the dry run agrees with the real one. Nested templates, references, assets and events take part
// through the test components.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "tests/engine/assets/TestTypes.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
namespace fs = std::filesystem;
// Stores each input as a template file in a temporary folder, then compares a dry run with a real
// build in one long-lived scene. Initialization has to come first: it sets the folder, writes a
// text and an enemy template that inputs can refer to, registers the types and creates the scene.
// Each successful build is destroyed again, so the scene's root count returns to where it was
// before the next input.
fs::path root;
engine::Scene* scene = nullptr;

// The parent folders are made first because a file stream does not create them. Truncation keeps
// the tail of a longer earlier input out of a shorter one, and the temporary stream closes before
// Write returns.
void Write(const std::string& relative, std::string_view text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    // The process id gives fuzzers running side by side separate folders.
    root = fs::temp_directory_path() / ("fistful-fuzz-templates-" + std::to_string(::getpid()));
    fs::create_directories(root);
    Write("Texts/Hello.txt", "hello");
    Write("Templates/Enemy.json", R"({"name": "Enemy", "components": [{"type": "Probe", "count": 2}],
        "children": [{"name": "Body", "components": [{"type": "Marker", "id": 1}]}]})");
    engine::Resources::SetRoot(root);
    engine::RegisterAssetTypes();
    engine::test::RegisterTestTypes();
    scene = new engine::Scene("Fuzz");  // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::Templates;
    Write("Templates/Fuzz.json", fuzz::Text(data, size));
    // All inputs share one path, so the template loaded for the previous input has to go before
    // this path is used again.
    engine::Resources::Unload("Templates/Fuzz");
    engine::test::Probe::events.clear();
    engine::test::Probe::calls.clear();

    bool dryRun = Templates::CanInstantiate("Templates/Fuzz");
    size_t roots = scene->Roots().size();
    engine::SceneObject* built = Templates::Instantiate("Templates/Fuzz");
    FUZZ_CHECK(dryRun == (built != nullptr), "the dry run agrees with the real build");
    if (!built) {
        FUZZ_CHECK(!Templates::LastError().empty(), "a failed build says why");
        FUZZ_CHECK(scene->Roots().size() == roots, "a failed build leaves nothing behind");
        return 0;
    }
    FUZZ_CHECK(Templates::LastError().empty(), "a build that succeeds reports no error");
    FUZZ_CHECK(scene->Roots().size() == roots + 1, "a build adds one root");
    // The immediate form is needed because the roots are counted right after it, without a scene
    // tick in between.
    scene->DestroyImmediate(built);
    FUZZ_CHECK(scene->Roots().size() == roots, "the instance goes away whole");
    return 0;
}
