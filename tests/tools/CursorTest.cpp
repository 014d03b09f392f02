// The recording cursor: how it follows the pointer (smoothing, leaving the screen), the pressed
// picture, the tap ring's growth and the fade of the press-only display.

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "tools/Cursor.h"

namespace tools::Cinema {
namespace {

// Input, time and screen size are global, so each test starts with the button up and the pointer
// at the centre of a 540x960 screen. The destructor removes the scene before it releases the
// button and resets the time.
struct CursorFixture : ::testing::Test {
    CursorFixture() {
        game::RegisterGameTypes();
        engine::Time::Reset();
        engine::Time::SetDeterministic(true);
        engine::App::SetScreen(540, 960, 160);
        engine::Input::FeedMouseButton(0, false);
        engine::Input::FeedMousePosition({270, 480});
        scene = std::make_unique<engine::Scene>("Cursor");
        normal = std::make_shared<engine::Sprite>();
        pressed = std::make_shared<engine::Sprite>();
        ring = std::make_shared<engine::Sprite>();
    }
    ~CursorFixture() override {
        scene.reset();
        engine::Input::FeedMouseButton(0, false);
        engine::Time::Reset();
    }
    // The object stays inactive until SetSettings has run, so the settings are in place when the
    // cursor becomes active. The reference is valid until the object or the scene is destroyed.
    Cursor& Make(SettingData s) {
        auto* o = scene->CreateObject("Cursor");
        o->SetActive(false);
        auto* c = o->AddComponent<Cursor>();
        c->SetSettings(std::move(s));
        o->SetActive(true);
        return *c;
    }
    // Other members keep their defaults; a test that wants the tap ring sets tapedEffect itself.
    SettingData Settings() const {
        SettingData s;
        s.normalHand = normal;
        s.tapedHand = pressed;
        return s;
    }
    glm::vec2 At(const Cursor& c) const {
        return c.CursorObject()->GetComponent<engine::RectTransform>()->anchoredPosition;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) scene->Tick(1.0f / 60.0f);
    }
    std::unique_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Sprite> normal, pressed, ring;
};

TEST_F(CursorFixture, FollowsThePointerBySmoothingAndStaysOrCentresOffScreen) {
    // Each case runs one frame from (0, 0). Smooth is the share of the remaining distance covered
    // per frame: 0.5 towards (100, 200) gives (50, 100). An x of -50 is off screen, where the
    // cursor either stays or goes to half the screen size, (270, 480).
    struct Case {
        const char* name;
        float smooth;
        bool backToCenter;
        glm::vec2 pointer, expected;
    } cases[] = {
        {"smooth 1 sits on the pointer", 1, false, {100, 200}, {100, 200}},
        {"smooth 0 never moves", 0, false, {100, 200}, {0, 0}},
        {"half way each frame", 0.5f, false, {100, 200}, {50, 100}},
        {"off screen, stays", 1, false, {-50, 200}, {0, 0}},
        {"off screen, back to the centre", 1, true, {-50, 200}, {270, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingData s = Settings();
        s.smooth = c.smooth;
        s.backToCenter = c.backToCenter;
        Cursor& cursor = Make(s);
        // Set after Make, so that whatever position the cursor took on creation doesn't affect the
        // result.
        cursor.CursorObject()->GetComponent<engine::RectTransform>()->anchoredPosition = {0, 0};
        engine::Input::FeedMousePosition(c.pointer);
        Frame();
        EXPECT_NEAR(At(cursor).x, c.expected.x, 1e-3f);
        EXPECT_NEAR(At(cursor).y, c.expected.y, 1e-3f);
        // The old cursor is destroyed and a frame is run before the next case builds its own in
        // the same scene.
        engine::Destroy(&cursor.Object());
        Frame();
    }
}

TEST_F(CursorFixture, PressShowsThePressedPictureAndATapRingThatGrowsToTwoIn20Frames) {
    SettingData s = Settings();
    s.tapedEffect = ring;
    Cursor& cursor = Make(s);
    Frame();
    auto* image = cursor.CursorObject()->GetComponent<engine::Image>();
    EXPECT_EQ(image->sprite, normal);
    engine::Input::FeedMouseButton(0, true);
    Frame();
    EXPECT_EQ(image->sprite, pressed);
    ASSERT_NE(cursor.TappedEffectObject(), nullptr);
    // The press frame plus these 19 make 20, and the ring is still showing. Two more frames take
    // it past its end, where it is hidden but keeps its final scale of 2, so the scale can be read
    // afterwards.
    Frame(19);
    EXPECT_TRUE(cursor.TappedEffectObject()->ActiveSelf());
    Frame(2);
    EXPECT_NEAR(cursor.TappedEffectObject()->GetTransform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_FALSE(cursor.TappedEffectObject()->ActiveSelf());
    engine::Input::FeedMouseButton(0, false);
    Frame();
    EXPECT_EQ(image->sprite, normal);
}

// Alpha isn't clamped to 0 to 1. Sixteen frames of pressing, about 0.27 s, outlast the 0.2 s
// fade-in and carry it above 1, and 40 frames after release take it below 0. Code that reads Alpha
// must expect values outside the range.
TEST_F(CursorFixture, PressOnlyDisplayFadesInOnPressAndOutOnRelease) {
    SettingData s = Settings();
    s.DisplayType = 2;
    s.fadeInSpeed = 6;  // 0.2 s
    Cursor& cursor = Make(s);
    Frame();
    engine::Input::FeedMouseButton(0, true);
    Frame();
    float first = cursor.Alpha();
    EXPECT_LT(first, 0.1f);
    Frame(15);
    EXPECT_GT(cursor.Alpha(), 1.0f);
    engine::Input::FeedMouseButton(0, false);
    Frame(40);
    EXPECT_LT(cursor.Alpha(), 0.0f);
}

// FromJson returns a message that starts with the offending member. Each input has a single fault,
// covering in turn a value out of range, a wrong type, a short array and an unknown member, which
// is rejected and not skipped.
TEST(CursorSettingTest, ABadMemberIsNamed) {
    SettingData s;
    EXPECT_EQ(SettingData::FromJson(R"({"DisplayType": 7})", s), "DisplayType: expected 0 to 4");
    EXPECT_EQ(SettingData::FromJson(R"({"smooth": "fast"})", s), "smooth: expected a number");
    EXPECT_EQ(SettingData::FromJson(R"({"center": [0.5]})", s), "center: expected 2 numbers");
    EXPECT_EQ(SettingData::FromJson(R"({"size": 1})", s), "size: unknown member");
}

}  // namespace
}  // namespace tools::Cinema
