#pragma once
// The shared game scene for gameplay tests: every type registered, the real assets, a driver stand-in
// with an InputManager, and helpers that press and release the finger as the event system would.
// Time moves only in whole frames of kFrame (1/60 s), as the game runs: Frame(n) runs n of them and
// Simulate(seconds) the frames that make up `seconds`; each frame runs the updates, the physics steps
// due, routines and tweens. Tests that count physics steps use PhysicsSteps(n) instead: n frames of
// exactly one physics step each.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/GameTypes.h"
#include "game/core/AbTests.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/player/Hand.h"
#include "game/player/InputManager.h"
#include "game/player/Player.h"

namespace game::test {

struct GameFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;
    /// The physics' fixed step (engine::Time::FixedDeltaTime's default).
    static constexpr float kPhysicsStep = 0.02f;

    GameFixture() {
        game::RegisterGameTypes();
        engine::Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
        engine::Time::Reset();
        engine::Time::SetDeterministic(true);
        engine::App::SetScreen(540, 960, 160);
        engine::PhysicsSettings::Instance().Reset();
        AbTests::ResetValues();
        Main::user = UserData{};
        Main::user.handName = "HandPunch";
        Main::game = GameData{};
        scene = std::make_unique<engine::Scene>("GameTest");
        // The driver only carries the input here; its start-up is not run.
        auto* driverObject = scene->CreateObject("Main");
        driverObject->SetActive(false);
        main = driverObject->AddComponent<Main>();
        auto* inputObject = scene->CreateObject("Input");
        input = inputObject->AddComponent<InputManager>();
        input->primaryPointerPosition = [this] { return finger; };
        main->input = input;
        Main::instance = main;
    }
    ~GameFixture() override {
        Main::instance = nullptr;
        scene.reset();
        engine::Time::Reset();
        engine::Time::SetTimeScale(1);
    }

    /// Loads a level template, lets `arrange` add to it (enemies placed under its group are counted
    /// as the level's own), and initialises it as the driver does.
    Level* LoadLevel(const std::string& path, const std::function<void(Level&)>& arrange = {}) {
        engine::SceneObject* o = engine::Templates::Instantiate(path);
        if (!o) return nullptr;
        level = o->GetComponent<Level>();
        if (!level) return nullptr;
        if (arrange) arrange(*level);
        level->Init(*main);
        return level;
    }
    /// An instance of the template at `path` placed at world `position` under `parent` (the level's
    /// root when null), named `name` when one is given.
    engine::SceneObject* Place(const std::string& path, glm::vec3 position,
                               engine::Transform* parent = nullptr, const std::string& name = {}) {
        engine::SceneObject* o =
            engine::Templates::Instantiate(path, parent ? parent : &level->GetTransform());
        EXPECT_NE(o, nullptr) << path << ": " << engine::Templates::LastError();
        if (!o) return nullptr;
        o->GetTransform().SetPosition(position);
        if (!name.empty()) o->SetName(name);
        return o;
    }
    Player& PlayerRig() const { return *level->player; }
    Hand& TheHand() const { return *level->player->hand; }

    /// A contact report of `hand`'s body touching `body`, as the relay delivers it.
    static void Touch(Hand& hand, engine::RigidBody& body) {
        engine::ContactPoint p;
        p.point = body.GetTransform().Position();
        engine::Collision c;
        c.rigidbody = &body;
        c.gameObject = &body.Object();
        c.collider = body.Object().GetComponent<engine::Collider>();
        c.contacts = std::span<const engine::ContactPoint>(&p, 1);
        hand.OnHandCollision(c);
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) scene->Tick(kFrame);
    }
    void Simulate(float seconds) { Frame(static_cast<int>(seconds / kFrame + 0.5f)); }
    /// n frames of one fixed physics step (kPhysicsStep) each, for tests that say "three steps after".
    void PhysicsSteps(int n = 1) {
        for (int i = 0; i < n; ++i) scene->Tick(kPhysicsStep);
    }

    /// The finger goes down at `pixels` (before the next frame's updates).
    void Press(glm::vec2 pixels) {
        finger = pixels;
        input->OnPointerDown();
    }
    void MoveTo(glm::vec2 pixels) {
        finger = pixels;
        input->OnPointerMove();
    }
    void Lift() { input->OnPointerUp(); }
    /// Press, hold `frames` frames, lift, one more frame.
    void Tap(glm::vec2 pixels, int frames = 3) {
        Press(pixels);
        Frame(frames);
        Lift();
        Frame();
    }

    std::unique_ptr<engine::Scene> scene;
    Main* main = nullptr;
    InputManager* input = nullptr;
    Level* level = nullptr;
    glm::vec2 finger{270, 480};
};

}  // namespace game::test
