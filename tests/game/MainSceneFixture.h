#pragma once
// MainSceneFixture: the real main scene over a private copy of the assets whose two level tables hold
// the lines a test gives, with its own data folder, deterministic time and the game's types registered.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Preferences.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Input.h"
#include "game/GameTypes.h"
#include "game/core/AbTests.h"
#include "game/flow/Main.h"
#include "kit/LocalAdMediation.h"

namespace game::test {

class MainSceneFixture : public ::testing::Test {
  protected:
    /// Copies the assets into a temporary folder named after `prefix` and the test, writes `tableText`
    /// into both level tables and points the game at the copy.
    void SetUpMainScene(const std::string& prefix, const std::string& tableText, kit::AdsMode ads) {
        namespace fs = std::filesystem;
        base = fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base / "data");
        fs::copy(FISTFUL_SOURCE_ASSETS, base / "assets", fs::copy_options::recursive);
        for (const char* table : {"TableA", "TableB"})
            std::ofstream(base / "assets" / "LevelTables" / (std::string(table) + ".txt")) << tableText;
        engine::App::SetDataDirectory(base / "data");
        engine::Resources::SetRoot(base / "assets");
        engine::Preferences::Reload();
        RegisterGameTypes();
        kit::LocalAdMediation::SetDefaultMode(ads);
        engine::Time::Reset();
        engine::Time::SetDeterministic(true);
        engine::Input::Reset();
        AbTests::ResetValues();
        Main::user = UserData{};
        Main::game = GameData{};
    }
    void TearDownMainScene() {
        scene.reset();
        engine::Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
        AbTests::ResetValues();
        engine::Time::Reset();
        std::filesystem::remove_all(base);
    }
    /// Builds the main scene and steps its first frame, in which the driver loads the first level.
    void LoadMainScene() {
        scene = std::make_unique<engine::Scene>("Main");
        auto tmpl = engine::Resources::Load<engine::Template>("Scenes/Main");
        ASSERT_TRUE(tmpl);
        ASSERT_TRUE(engine::Templates::InstantiateNamed(*tmpl, nullptr, false));
        main = scene->FindObjectOfType<Main>(true);
        ASSERT_NE(main, nullptr);
        main->OnCycleEnded.Add([this](const CycleResult& r) { results.push_back(r); });
        Frame();
        ASSERT_TRUE(main->level);
    }
    /// Steps frames; input fed before a frame is that frame's, as the window's frame loop has it (its
    /// presses and releases are over afterwards).
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            scene->Tick(1.0f / 60.0f);
            engine::Input::BeginFrame();
        }
    }

    std::filesystem::path base;
    std::unique_ptr<engine::Scene> scene;
    Main* main = nullptr;
    std::vector<CycleResult> results;
};

}  // namespace game::test
