// Window events reach Input in screen pixels from the bottom-left; fingers get their own ids.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/ui/Input.h"
#include "tests/engine/render/GlEnvironment.h"

namespace engine {
namespace {

void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// The window's frame loop delivers async loads as the headless driver does: the music and the kit's
// sounds are loaded that way and never played when it did not.
TEST(PlatformLoop, AFrameDeliversAsyncLoads) {
    Scene scene("AsyncLoop");
    bool delivered = false;
    // Whether the asset loads does not matter here (this program registers no material loader): the
    // answer must arrive.
    Resources::LoadAsync<Material>("Materials/Crosshair", [&](auto) { delivered = true; });
    for (int i = 0; i < 200 && !delivered; ++i) RunOneFrame(*test::TestWindow(), 1.0f / 60);
    EXPECT_TRUE(delivered);
}

TEST(PlatformInput, MouseAndFingersArriveInBottomLeftPixels) {
    App::SetScreen(270, 480, 160);
    Input::Reset();
    Window& w = *test::TestWindow();
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event f{};
        f.type = type;
        f.tfinger.fingerId = id;
        f.tfinger.x = x;
        f.tfinger.y = y;
        f.tfinger.windowID = w.Id();
        Push(f);
    };
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = w.Id();
    e.motion.x = 10;
    e.motion.y = 20;
    Push(e);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = w.Id();
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = SDL_PRESSED;
    b.button.x = 10;
    b.button.y = 20;
    Push(b);
    Input::BeginFrame();
    w.PumpEvents();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(10, 480 - 1 - 20, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    b.type = SDL_MOUSEBUTTONUP;
    b.button.state = SDL_RELEASED;
    Push(b);
    finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 9002, 0.0f, 1.0f);
    Input::BeginFrame();
    w.PumpEvents();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(135, 360, 0)) << "the first finger drives the mouse";
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "the mouse is pointer 0; fingers count from 1";
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_NEAR(Input::GetTouch(0).position.x, 135, 0.01f);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 360, 0.01f);
    EXPECT_NEAR(Input::GetTouch(1).position.y, 0, 0.01f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

    finger(SDL_FINGERUP, 9001, 0.5f, 0.25f);
    finger(SDL_FINGERMOTION, 9002, 0.1f, 0.9f);
    Input::BeginFrame();
    w.PumpEvents();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    finger(SDL_FINGERDOWN, 9003, 0.5f, 0.5f);
    Input::BeginFrame();
    w.PumpEvents();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1) << "a freed id is used again";
    finger(SDL_FINGERUP, 9002, 0.1f, 0.9f);
    finger(SDL_FINGERUP, 9003, 0.5f, 0.5f);
    Input::BeginFrame();
    w.PumpEvents();
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
    Input::Reset();
}

}  // namespace
}  // namespace engine
