// The kit's screens in a real scene from the kit templates, rendered on an offscreen window; the
// frames are written as PNG beside the test binary (kit-interstitial.png, kit-debug-menu.png).

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioTypes.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "kit/DebugMenu.h"
#include "kit/DebugText.h"
#include "kit/FpsView.h"
#include "kit/HiddenCommand.h"
#include "kit/KitTypes.h"
#include "kit/LocalAdOverlay.h"
#include "kit/NoConnectionWindow.h"
#include "tests/kit/KitTestSupport.h"

namespace {

// One window serves every test in the program. A reference to the pointer is returned so that the
// environment can fill it and later empty it.
std::unique_ptr<engine::Window>& TestWindow() {
    static std::unique_ptr<engine::Window> window;
    return window;
}

// Set-up that runs once around all tests: the shared window, the type registrations and the asset
// root. The types have to be known before a fixture builds objects from templates.
class ScreenEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string error;
        engine::WindowOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        TestWindow() = engine::Window::Create(o, &error);
        ASSERT_TRUE(TestWindow()) << error;
        engine::RegisterAssetTypes();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RegisterAnimTypes();
        engine::RegisterAudioTypes();
        kit::RegisterKitTypes();
        engine::Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
    }
    // Closes the window while the program is still running normally, rather than leaving it to the
    // destruction of statics at exit.
    void TearDown() override { TestWindow().reset(); }
};
// A global initialiser, so the environment is registered before the tests run. The test library
// takes ownership and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScreenEnvironment);

// Reads one pixel of the last frame at a position given as fractions from the top left. On a 540 x
// 960 image, (0.5, 0.55) is column 270, row 528.
glm::ivec3 PixelAt(float fx, float fy) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(engine::GraphicsDevice::ReadScreenPixels(px, w, h));
    // A fraction of 1 would give an index one past the end, so it is held to the last column or
    // row.
    int x = std::clamp(int(fx * w), 0, w - 1), y = std::clamp(int(fy * h), 0, h - 1);
    // Rows follow each other with four bytes per pixel; the fourth is left out of the result.
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
}

struct KitScreens : ::testing::Test {
    KitScreens() {
        engine::Time::Reset();
        engine::Time::SetDeterministic(true);
        // The same size as the window, so screen positions and pixels correspond one to one.
        engine::App::SetScreen(540, 960, 160);
        kit::KitPlatform::SetPreferences(prefs);
        kit::AttributionSdk::SetInstance(nullptr);
        // The registry is global, so it is emptied here and again in the destructor to keep keys
        // from passing between tests.
        kit::AdKeys::ClearRegistry();
        kit::AdKeys::Register<kit::test::TestAdKeys>("TestAdKeys");
        // Set before the templates are built and before tests create their own mediation, so both
        // start from this default.
        kit::LocalAdMediation::SetDefaultMode(kit::AdsMode::Always);
        scene = std::make_unique<engine::Scene>("KitScreens");
        // Instantiate is not told which scene to use, so this one has to be current before the
        // templates are built.
        scene->MakeCurrent();
        auto* es = scene->CreateObject("EventSystem");
        es->AddComponent<engine::EventSystem>();
        es->AddComponent<engine::DefaultInputModule>();
        cpiObject = engine::Templates::Instantiate("Tamzo/HyperCasual/Templates/CpiKit");
        kitObject = engine::Templates::Instantiate("Tamzo/HyperCasual/Templates/SystemService");
    }
    ~KitScreens() override {
        // Goes before the global settings are reset, while the data folder and the preferences
        // still exist.
        scene.reset();
        kit::AdKeys::ClearRegistry();
        engine::RenderSettings::Reset();
        engine::Time::Reset();
    }
    // Each frame lasts 1/30 s, so 30 frames are one second in the counts below.
    void Frame() { engine::RunOneFrame(*TestWindow(), 1.0f / 30.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Shot(const char* file) {
        std::filesystem::path path = std::filesystem::current_path() / file;
        ASSERT_TRUE(engine::GraphicsDevice::Screenshot(path));
        std::cout << "screenshot: " << path.string() << "\n";
    }

    kit::test::TempDataDir dir;
    // Initialised before the constructor's body runs, which passes it on to the platform.
    std::shared_ptr<kit::MemoryKeyValueStore> prefs = std::make_shared<kit::MemoryKeyValueStore>();
    std::unique_ptr<engine::Scene> scene;
    engine::SceneObject* cpiObject = nullptr;
    engine::SceneObject* kitObject = nullptr;
};

TEST_F(KitScreens, TemplatesBuildTheKit) {
    ASSERT_NE(cpiObject, nullptr);
    ASSERT_NE(kitObject, nullptr);
    auto* service = kitObject->GetComponent<kit::SystemService>();
    // Fatal, because the checks below go through this pointer.
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->adService);
    EXPECT_TRUE(service->soundManager);
    EXPECT_TRUE(service->hiddenCommand);
    EXPECT_EQ(service->resolutionSettings.urpAssets.size(), 4u);
    auto* cpi = cpiObject->GetComponent<kit::CpiTestKit>();
    ASSERT_NE(cpi, nullptr);
    EXPECT_TRUE(cpi->adjust);
}

TEST_F(KitScreens, InterstitialOverlayAndDebugMenu) {
    auto* service = kitObject->GetComponent<kit::SystemService>();
    auto* cpi = cpiObject->GetComponent<kit::CpiTestKit>();
    auto mediation = std::make_shared<kit::LocalAdMediation>();
    mediation->GetSettings().autoCloseWithView = false;  // this test taps close itself
    // The mediation has to be in place before ManualStart, which starts the advertisements.
    service->adService->SetSdk(mediation);
    service->ManualStart(cpi, {kit::AbTestEntry(0, "Skin", {"v022_On", "v022_Off"}),
                               kit::AbTestEntry::CreateBool(1, "Crosshair")});
    auto* canvas = service->canvas.Get();
    ASSERT_NE(canvas, nullptr);
    Frames(120);  // the mediation stand-in starts and fills the first interstitial
    ASSERT_TRUE(service->InterstitialReady());
    EXPECT_EQ(service->BuildVersion(), 1);

    bool done = false;
    // The service and the flag are passed as parameters, since captures would not outlive the
    // temporary lambda. Both are references, so the routine has to finish before the test returns;
    // closing the advertisement below sees to that.
    service->StartCoroutine([](kit::SystemService& s, bool& done) -> engine::Routine {
        co_yield s.CoTryShowInterstitial(0, "");
        done = true;
    }(*service, done));
    Frames(20);
    auto* overlay = kitObject->GetComponentInChildren<kit::LocalAdOverlay>(true);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->FullScreenShown());
    EXPECT_TRUE(canvas->Enabled());
    // With the 20 frames above this makes 120, or 4 s.
    Frames(100);  // past the 3 s countdown: the close button shows
    ASSERT_NE(overlay->CloseButton(), nullptr);
    EXPECT_TRUE(overlay->CloseButton()->Object().ActiveSelf());
    Frame();
    Shot("kit-interstitial.png");
    // Strong red with little blue tells the orange card from a white surface, which has much blue,
    // and from a dark one, which has little red.
    glm::ivec3 card = PixelAt(0.5f, 0.55f);
    EXPECT_GT(card.r, 200) << "the orange advertisement card";
    EXPECT_LT(card.b, 100);
    overlay->CloseButton()->onClick.Invoke();
    // A few frames let the close reach the waiting routine and the overlay disappear.
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(service->LastInterstitialShown());
    EXPECT_FALSE(overlay->FullScreenShown());

    // The banner would keep the canvas enabled after the interstitial has gone.
    service->HideBanner();
    Frames(3);
    EXPECT_FALSE(canvas->Enabled());  // nothing on the kit canvas shows

    // The hidden command opens the debug menu: taps 7, 3, 1, 9 on the 3x3 grid.
    auto* command = service->hiddenCommand.Get();
    // Cells are 180 x 320 and the numbers count from y = 0, so (90, 900) is column 0, row 2: 2 * 3
    // + 0 + 1 = 7. In the same way (450, 60) is column 2, row 0, which gives 3.
    for (auto [x, y] : {std::pair{90.f, 900.f}, {450.f, 60.f}, {90.f, 60.f}, {450.f, 900.f}})
        command->OnPress(x, y, 540, 960);
    auto* menu = dynamic_cast<kit::DebugMenu*>(service->DebugMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->Visible());
    ASSERT_TRUE(menu->Press("FPS"));
    ASSERT_TRUE(service->GetFpsView());
    EXPECT_TRUE(service->GetFpsView()->Visible());
    Frames(10);
    EXPECT_TRUE(canvas->Enabled());
    // Matched only up to the underscore, because the test may be put in either of the two groups.
    EXPECT_NE(menu->TestGroupText().find("0: Skin_v022_"), std::string::npos);
    EXPECT_NE(menu->VersionsText().find("build: 1"), std::string::npos);
    Shot("kit-debug-menu.png");

    ASSERT_TRUE(menu->Press("Close"));
    Frames(3);
    EXPECT_TRUE(canvas->Enabled());  // the FPS view still shows
    Shot("kit-fps-view.png");
    EXPECT_NE(service->GetFpsView()->text->Text().find("AVG: "), std::string::npos);
    // Nothing else is left on the canvas, so turning this view off has to disable the canvas as
    // well.
    service->SetEnableFpsView(false);
    Frames(2);
    EXPECT_FALSE(canvas->Enabled());
}

// What a debug view may cover or take: with the FPS view, the level buttons and the debug menu all open,
// an interstitial draws over every one of them and takes the taps on its own area.
TEST_F(KitScreens, AdvertisementDrawsAndTakesTapsOverTheDebugViews) {
    auto* service = kitObject->GetComponent<kit::SystemService>();
    auto* cpi = cpiObject->GetComponent<kit::CpiTestKit>();
    auto mediation = std::make_shared<kit::LocalAdMediation>();
    // Keeps the advertisement open while its drawing and taps are examined; the test closes it at
    // the end.
    mediation->GetSettings().autoCloseWithView = false;
    service->adService->SetSdk(mediation);
    service->ManualStart(cpi, {kit::AbTestEntry(0, "Skin", {"v022_On", "v022_Off"})});
    Frames(120);
    ASSERT_TRUE(service->InterstitialReady());
    // All three views are opened before the show, so the advertisement has to come out above views
    // that are already there.
    service->SetEnableFpsView(true);
    service->SetEnableLevelMoveDebug(true);
    service->ShowDebugMenu();
    ASSERT_TRUE(service->GetFpsView() && service->levelButtonsRoot && service->DebugMenu());
    bool done = false;
    service->StartCoroutine([](kit::SystemService& s, bool& done) -> engine::Routine {
        co_yield s.CoTryShowInterstitial(0, "");
        done = true;
    }(*service, done));
    Frames(120);  // past the countdown: the close button shows
    auto* overlay = kitObject->GetComponentInChildren<kit::LocalAdOverlay>(true);
    ASSERT_TRUE(overlay && overlay->FullScreenShown() && overlay->CloseButton());
    ASSERT_TRUE(overlay->CloseButton()->Object().ActiveInHierarchy());
    Frame();
    Shot("kit-ad-over-debug-views.png");

    // Draw order: every debug view's graphic is drawn before (under) the advertisement's first.
    int adFirst = INT_MAX;
    // Finds the lowest depth among the advertisement's graphics. Negative depths are passed over,
    // as those graphics are not drawn and would make the limit meaningless.
    for (auto* g : overlay->Object().GetComponentsInChildren<engine::Graphic>())
        if (g->Depth() >= 0) adFirst = std::min(adFirst, g->Depth());
    ASSERT_NE(adFirst, INT_MAX) << "the advertisement drew nothing";
    const std::pair<const char*, engine::SceneObject*> views[] = {
        {"FPS view", &service->GetFpsView()->Object()},
        {"level buttons", service->levelButtonsRoot.Get()},
        {"debug menu", &service->DebugMenu()->Object()}};
    for (auto [name, view] : views) {
        auto graphics = view->GetComponentsInChildren<engine::Graphic>();
        // A view without graphics would pass the loop below without a single comparison, so it
        // counts as a failure.
        EXPECT_FALSE(graphics.empty()) << name << " is not shown";
        for (auto* g : graphics) EXPECT_LT(g->Depth(), adFirst) << name << ": " << g->Object().Name();
    }

    // Taps: whatever lies under the close button, the previous-level button and the FPS view, the first
    // hit is the advertisement's.
    // A point inside an element, `f` of the way from its bottom-left corner to its top-right one.
    auto at = [](engine::SceneObject& o, float f = 0.5f) {
        glm::vec3 c[4];
        o.GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        // Corner 0 is the bottom left and corner 2 the top right. From (100, 200) to (140, 240),
        // 0.5 gives the centre (120, 220) and 0.15 gives (106, 206).
        return glm::vec2(c[0] + (c[2] - c[0]) * f);
    };
    auto* events = engine::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    engine::SceneObject* prev = nullptr;
    // Keeps only the first button found, which is taken as the previous-level one.
    for (auto* b : service->levelButtonsRoot->GetComponentsInChildren<engine::Button>())
        if (!prev) prev = &b->Object();
    ASSERT_NE(prev, nullptr);
    // The close button is the advertisement's own, while the other two targets are debug views
    // that would take the tap if they were above it.
    for (auto* target : {&overlay->CloseButton()->Object(), prev, &service->GetFpsView()->Object()}) {
        engine::PointerEventData data;
        data.position = at(*target);
        std::vector<engine::RaycastResult> hits;
        events->RaycastAll(data, hits);
        ASSERT_FALSE(hits.empty()) << target->Name();
        // The hit may be any part of the advertisement, so being below the overlay in the
        // hierarchy is enough.
        EXPECT_TRUE(hits.front().gameObject->GetTransform().IsChildOf(overlay->Object().GetTransform()))
            << "a tap at " << target->Name() << " reaches " << hits.front().gameObject->Name();
    }
    // And the close button shows as drawn: its red (beside the white X), not a debug view's panel.
    glm::vec2 x = at(overlay->CloseButton()->Object(), 0.15f);
    // Interface positions count upwards from the bottom and PixelAt counts downwards from the top,
    // so y is turned over: 900 of 960 becomes 0.0625.
    glm::ivec3 red = PixelAt(x.x / 540.0f, 1.0f - x.y / 960.0f);
    EXPECT_GT(red.r, 150);
    // Low green rules out the white of the X, which would pass the check for red.
    EXPECT_LT(red.g, 110);
    overlay->CloseButton()->onClick.Invoke();
    Frames(3);
    EXPECT_TRUE(done);
}

// The window follows the platform's reachability: it holds the game between levels only once the device
// has been offline past the tolerance, and lets it go when the connection returns.
TEST_F(KitScreens, NoConnectionWindowHoldsTheGameUntilTheConnectionReturns) {
    auto* service = kitObject->GetComponent<kit::SystemService>();
    auto* cpi = cpiObject->GetComponent<kit::CpiTestKit>();
    // Reachability is global, so the destructor restores it even when an ASSERT ends the test
    // early.
    struct Reconnect {
        ~Reconnect() { engine::App::SetInternetReachable(true); }
    } reconnect;
    service->ManualStart(cpi, {kit::AbTestEntry(0, "Skin", {"v022_On", "v022_Off"})});
    // The tolerance is 2 s, which the waits of about 1 s and 3 s below fall on either side of.
    service->InitNoConnectionWindow(2);
    kit::NoConnectionWindow* window = service->GetNoConnectionWindow();
    ASSERT_NE(window, nullptr);
    service->InitNoConnectionWindow(2);
    EXPECT_EQ(service->GetNoConnectionWindow(), window) << "a second call keeps the one window";
    EXPECT_EQ(service->canvasTransform->GetComponentsInChildren<kit::NoConnectionWindow>(true).size(), 1u);

    bool done = false;
    // Clears the flag before each start, so every call is judged on its own. The routine writes to
    // the flag outside, which stays valid while it waits.
    auto betweenLevels = [&] {
        done = false;
        service->StartCoroutine([](kit::SystemService& s, bool& done) -> engine::Routine {
            co_yield s.CoTryShowInterstitial(1000, "");
            done = true;
        }(*service, done));
    };
    engine::App::SetInternetReachable(false);
    Frames(30);  // 1 s offline, within the tolerance
    betweenLevels();
    Frames(3);
    EXPECT_TRUE(done) << "a short drop-out does not hold the game";
    EXPECT_FALSE(window->Visible());

    // 30 + 3 + 60 frames are 93, or 3.1 s since the connection was lost.
    Frames(60);  // 3 s offline, past the tolerance
    betweenLevels();
    Frames(3);
    EXPECT_TRUE(window->Visible());
    ASSERT_NE(window->Panel(), nullptr);
    EXPECT_TRUE(window->Panel()->ActiveInHierarchy());
    EXPECT_TRUE(service->canvas->Enabled());
    EXPECT_FALSE(done) << "the game waits between levels";
    Shot("kit-no-connection.png");
    // The centre lies on the card, while a tenth of the way down from the top lies outside it.
    glm::ivec3 card = PixelAt(0.5f, 0.5f), dim = PixelAt(0.5f, 0.1f);
    EXPECT_GT(card.r, 200) << "the light card";
    EXPECT_LT(dim.r, 80) << "the dimmed screen around it";

    engine::App::SetInternetReachable(true);
    // The same waiting routine now ends by itself; it is not started again.
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_FALSE(window->Visible());
    EXPECT_FALSE(window->Panel()->ActiveSelf());
    EXPECT_EQ(window->OfflineSeconds(), 0.0f) << "the count starts again at the next drop-out";
}

}  // namespace
