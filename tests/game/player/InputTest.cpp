// Pointer input: the per-frame flags of InputManager, the full-screen raycaster's pointer tracking and
// the PointerState table.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/player/FullScreenInputHandler.h"
#include "game/player/InputManager.h"
#include "game/player/PointerState.h"
#include "tests/engine/core/SceneFixture.h"

namespace game {
namespace {

engine::PointerEventData Event(int pointerId, glm::vec2 position) {
    engine::PointerEventData e;
    e.pointerId = pointerId;
    e.position = position;
    return e;
}

// Reads the flags during Update, as the player rig does.
struct FlagProbe : engine::Component {
    // Has to be set before the first frame, because Update dereferences it without a check.
    InputManager* input = nullptr;
    bool down = false, justDown = false, justUp = false;
    // The flags are copied here because the just-flags are cleared before the frame ends. A test
    // that read them after Frame() would always see false.
    void Update() override {
        down = input->pointerDown;
        justDown = input->justPointerDown;
        justUp = input->justPointerUp;
    }
};

struct InputFixture : engine::test::SceneFixture {
    InputFixture() {
        auto* o = scene->CreateObject("Input");
        input = o->AddComponent<InputManager>();
        // The lambda captures `this` and reads `mouse` when called, so a test moves the pointer by
        // assigning `mouse` before it sends the next event.
        input->primaryPointerPosition = [this] { return mouse; };
        probe = o->AddComponent<FlagProbe>();
        probe->input = input;
    }
    InputManager* input;
    FlagProbe* probe;
    glm::vec2 mouse{100, 200};
};

enum Ev { Down, Up, Move };

struct FlagCase {
    const char* name;
    // An empty inner list is a frame without events. DownThenHeld uses one to show that `down`
    // lasts while `justDown` is gone a frame later.
    std::vector<std::vector<Ev>> frames;  // events dispatched before each frame's updates
    // Applies to the last frame only; the frames before it run with input enabled.
    bool enabled;
    // Flags seen in the last frame's Update.
    bool down, justDown, justUp;
};

class PointerFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(PointerFlags, SeenDuringUpdateAndClearedAfter) {
    const FlagCase& c = GetParam();
    InputFixture f;
    f.input->inputEnabled = true;
    for (size_t i = 0; i < c.frames.size(); ++i) {
        // Switching just before the last frame's events lets earlier frames build up a hold first.
        // In UpWhileDisabledKeepsHold the down of frame 0 counts and the up of frame 1 is ignored,
        // so `down` stays true. With a single frame, input is off from the start.
        if (i + 1 == c.frames.size()) f.input->inputEnabled = c.enabled;
        for (Ev e : c.frames[i]) {
            // The handlers take no pointer id, so events from two fingers look the same. That is
            // why one up ends the hold even with two downs before it.
            if (e == Down) f.input->OnPointerDown();
            if (e == Up) f.input->OnPointerUp();
            if (e == Move) f.input->OnPointerMove();
        }
        f.Frame();
    }
    // The probe overwrites its copies every frame, so these are the values of the last frame
    // alone.
    EXPECT_EQ(f.probe->down, c.down);
    EXPECT_EQ(f.probe->justDown, c.justDown);
    EXPECT_EQ(f.probe->justUp, c.justUp);
    // The just-flags live for exactly one frame.
    EXPECT_FALSE(f.input->justPointerDown);
    EXPECT_FALSE(f.input->justPointerUp);
}

INSTANTIATE_TEST_SUITE_P(
    Input, PointerFlags,
    ::testing::Values(
        FlagCase{"DownAndUpInOneFrame", {{Down, Up}}, true, false, true, true},
        FlagCase{"DownThenHeld", {{Down}, {}}, true, true, false, false},
        // Two fingers: lifting either one ends the hold; a new down of either starts it again.
        FlagCase{"TwoFingersOneLifts", {{Down}, {Down}, {Up}}, true, false, false, true},
        FlagCase{"TwoFingersOneLiftsThenDownAgain", {{Down}, {Down}, {Up}, {Down}}, true, true, true, false},
        // While disabled nothing changes, so an up leaves the hold as it was.
        FlagCase{"UpWhileDisabledKeepsHold", {{Down}, {Up}}, false, true, false, false},
        FlagCase{"DownWhileDisabledIgnored", {{Down}}, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame runs in this test, so the handlers themselves have to write the position at once. The z
// part stays 0.
TEST(InputManager, PositionFollowsMovesOnlyWhileEnabled) {
    InputFixture f;
    f.input->OnPointerDown();
    EXPECT_EQ(f.input->pointerDownPos, glm::vec3(100, 200, 0));
    f.mouse = {150, 250};
    f.input->OnPointerMove();
    EXPECT_EQ(f.input->pointerDownPos, glm::vec3(150, 250, 0));
    f.input->inputEnabled = false;
    f.mouse = {300, 400};
    f.input->OnPointerMove();
    EXPECT_EQ(f.input->pointerDownPos, glm::vec3(150, 250, 0));
}

struct NormalizeCase {
    int width, height;
    glm::vec2 pixels, expected;
};

class Normalize : public ::testing::TestWithParam<NormalizeCase> {};

// Both axes are divided by the same number, so equal pixel distances stay equal in x and y. On a
// 1080x1920 screen, (540, 960) gives 540/1080 = 0.5 and 960/1080 = 0.889. Turning the screen to
// 1920x1080 changes nothing, as the shorter side is still 1080.
TEST_P(Normalize, DividesByTheShorterSide) {
    const auto& c = GetParam();
    engine::App::SetScreen(c.width, c.height, 160);
    glm::vec2 n = FullScreenInputHandler::NormalizePointer(c.pixels);
    EXPECT_FLOAT_EQ(n.x, c.expected.x);
    EXPECT_FLOAT_EQ(n.y, c.expected.y);
    // The screen size is static and outlives the test, so it is set back for whatever runs next in
    // the process.
    engine::App::SetScreen(540, 960, 160);
}

INSTANTIATE_TEST_SUITE_P(Input, Normalize,
                         ::testing::Values(NormalizeCase{1080, 1920, {540, 960}, {0.5f, 960.f / 1080.f}},
                                           NormalizeCase{1920, 1080, {540, 960}, {0.5f, 960.f / 1080.f}},
                                           NormalizeCase{1080, 1920, {0, 0}, {0, 0}}));

struct EdgeCase {
    glm::vec2 pixels;
    bool hit;
};

class ScreenEdge : public ::testing::TestWithParam<EdgeCase> {};

// Zero counts as on the screen, but a coordinate equal to the width or height does not: x = 1079
// hits and x = 1080 misses.
TEST_P(ScreenEdge, OnlyPositionsOnTheScreenHit) {
    engine::test::SceneFixture f;
    engine::App::SetScreen(1080, 1920, 160);
    auto* cameraObject = f.scene->CreateObject("Camera");
    cameraObject->GetTransform().SetPosition({0, 1, -5});
    auto* handler = cameraObject->AddComponent<FullScreenInputHandler>();
    handler->attachedCamera = cameraObject->AddComponent<engine::Camera>();
    handler->receiver = cameraObject;
    handler->distanceFromCamera = 3;
    std::vector<engine::RaycastResult> results(2);  // two earlier hits from other raycasters
    // Raycast has to append and leave the earlier hits in place. A hit makes the list three long
    // with index 2, the count before it was added; a miss leaves two.
    handler->Raycast(Event(4, GetParam().pixels), results);
    ASSERT_EQ(results.size(), GetParam().hit ? 3u : 2u);
    // A miss must also leave the pointer untracked, not just add no result.
    EXPECT_EQ(handler->GetPointer(4) != nullptr, GetParam().hit);
    if (GetParam().hit) {
        EXPECT_EQ(results[2].index, 2.0f);
        EXPECT_EQ(results[2].gameObject, cameraObject);
        EXPECT_EQ(results[2].distance, 3.0f);
        // The point lies straight ahead of the camera, not on a ray through the pixel: z is -5 + 3
        // = -2 for both opposite corners. The normal points back at the camera.
        EXPECT_EQ(results[2].worldPosition, glm::vec3(0, 1, -2));
        EXPECT_EQ(results[2].worldNormal, glm::vec3(0, 0, -1));
        EXPECT_EQ(handler->ScreenPosition(), GetParam().pixels);
    }
    engine::App::SetScreen(540, 960, 160);
}

INSTANTIATE_TEST_SUITE_P(Input, ScreenEdge,
                         ::testing::Values(EdgeCase{{1079, 1919}, true}, EdgeCase{{0, 0}, true},
                                           EdgeCase{{1080, 500}, false}, EdgeCase{{500, 1920}, false},
                                           EdgeCase{{-1, 500}, false}));

TEST(FullScreenInputHandler, ForgetsPointersNotSeenThisFrame) {
    engine::test::SceneFixture f;
    auto* handler = f.scene->CreateObject("Raycaster")->AddComponent<FullScreenInputHandler>();
    std::vector<engine::RaycastResult> results;
    handler->Raycast(Event(1, {10, 10}), results);
    handler->Raycast(Event(2, {20, 20}), results);
    // Both pointers were seen in this frame, so the clean-up keeps both.
    handler->ManualLateUpdate();
    EXPECT_EQ(handler->GetPointers().size(), 2u);
    // Moves on one frame, so the sighting of pointer 1 now belongs to an earlier frame and the
    // next clean-up drops it.
    f.Frame();
    handler->Raycast(Event(2, {25, 25}), results);
    handler->ManualLateUpdate();
    EXPECT_EQ(handler->GetPointer(1), nullptr);
    ASSERT_NE(handler->GetPointer(2), nullptr);
    EXPECT_EQ(handler->GetPointer(2)->ScreenPosition, glm::vec2(25, 25));
}

TEST(PointerState, TracksPositionsAndNewestDown) {
    engine::test::SceneFixture f;
    engine::App::SetScreen(1000, 2000, 160);
    auto* handler = f.scene->CreateObject("Raycaster")->AddComponent<FullScreenInputHandler>();
    PointerState state;
    auto t0 = PointerClock::time_point{};
    int tick = 0;
    // There is one entry for each OnDown in this test, so the clock may be read only once per
    // press. Another read would index past the end.
    std::vector<int> ticks{5, 5, 9};  // pointers 1 and 2 go down at the same instant, 3 later
    state.clock = [&] { return t0 + std::chrono::seconds(ticks[tick++]); };

    EXPECT_FALSE(state.NewestNormalizedPointer().has_value());
    // Pointer 2 goes down first so that call order and id order differ. Pointer 1 gives 200/1000 =
    // 0.2, where pointer 2 would give 0.1.
    state.OnDown(2, {100, 100});
    state.OnDown(1, {200, 200});
    // Equal down times: the first in id order wins.
    EXPECT_EQ(*state.NewestNormalizedPointer(), glm::vec2(0.2f, 0.2f));

    std::vector<engine::RaycastResult> results;
    handler->Raycast(Event(1, {300, 260}), results);
    handler->Raycast(Event(2, {150, 100}), results);
    // Copies the raycaster's positions into the table. Pointer 1 moves by (100, 60) and pointer 2
    // by (50, 0).
    state.UpdatePositions(*handler);
    EXPECT_EQ(state.DownPointerDeltaSum(), glm::vec2(100, 60));  // pointer 1 only, not a sum
    // Unlike the pixel version, this one does add up the pointers: (0.1, 0.06) + (0.05, 0) =
    // (0.15, 0.06).
    glm::vec2 sum = state.DownNormalizedPointerDeltaSum();
    EXPECT_NEAR(sum.x, 0.15f, 1e-6f);
    EXPECT_NEAR(sum.y, 0.06f, 1e-6f);

    // Its down time of 9 is later than the 5 of the others, so it becomes the newest.
    state.OnDown(3, {500, 500});
    EXPECT_EQ(*state.NewestNormalizedPointer(), glm::vec2(0.5f, 0.5f));

    // Pointer 3 is not tracked by the raycaster, so the next update lifts it.
    f.Frame();
    handler->Raycast(Event(1, {310, 260}), results);
    handler->Raycast(Event(2, {150, 100}), results);
    handler->ManualLateUpdate();
    state.UpdatePositions(*handler);
    // Deltas count from the previous update, not from the press: pointer 1 went from 300 to 310,
    // and 10/1000 = 0.01. Pointer 2 stood still.
    EXPECT_NEAR(state.NormalizedPointerDeltaSum().x, 0.01f, 1e-6f);
    EXPECT_EQ(state.NormalizedPointerDeltaSum().y, 0.0f);
    state.ResetDownPointers();
    EXPECT_EQ(state.DownPointerDeltaSum(), glm::vec2(0));
    // Pointer 3 needs no OnUp, because the last update already lifted it.
    state.OnUp(1);
    state.OnUp(2);
    EXPECT_FALSE(state.AnyDown());
    // Lifted pointers keep their entries. The newest-pointer lookup skips them, so it comes back
    // empty although the table holds three.
    EXPECT_EQ(state.GetPointers().size(), 3u);
    EXPECT_FALSE(state.NewestNormalizedPointer().has_value());
    engine::App::SetScreen(540, 960, 160);
}

}  // namespace
}  // namespace game
