// Impact feedback in a shipped level, played through the real main scene: a punch that lands on an
// enemy shakes the camera, slows time and sparks where it lands; one on the ground raises dust.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/core/EffectManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/player/InputManager.h"
#include "kit/LocalAdMediation.h"
#include "tests/game/MainSceneFixture.h"

namespace game {
namespace {

class ImpactFeedbackTest : public test::MainSceneFixture {
  protected:
    void SetUp() override {
        SetUpMainScene("fistful-impact", "Level01\n", kit::AdsMode::Never);
        LoadMainScene();
        main->input->primaryPointerPosition = [this] { return finger; };
        Frame(5);
    }
    void TearDown() override { TearDownMainScene(); }

    glm::vec2 ScreenOf(glm::vec3 world) const {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    bool EffectPlaying(std::string_view name) {
        auto* pool = main->effect->GetPool(name);
        if (!pool) return false;
        return std::any_of(pool->begin(), pool->end(), [](auto& o) { return o && o->ActiveSelf(); });
    }
    // What one tap at `pixels` did over the next second.
    struct Seen {
        float cameraMoved = 0;  // largest distance of the camera from its place before the tap
        bool slowed = false;    // the time scale dropped below 1 (hit stop)
        bool spark = false, dust = false;
    };
    Seen TapAndWatch(glm::vec2 pixels) {
        Seen seen;
        engine::Transform& cam = engine::Camera::Main()->GetTransform();
        glm::vec3 before = cam.LocalPosition();
        finger = pixels;
        main->input->OnPointerDown();
        Frame(3);
        main->input->OnPointerUp();
        for (int i = 0; i < 60; ++i) {
            Frame();
            seen.cameraMoved = std::max(seen.cameraMoved, glm::distance(cam.LocalPosition(), before));
            seen.slowed = seen.slowed || engine::Time::TimeScale() < 1;
            seen.spark = seen.spark || EffectPlaying("HitSpark");
            seen.dust = seen.dust || EffectPlaying("HitDust");
        }
        return seen;
    }

    glm::vec2 finger{270, 480};
};

TEST_F(ImpactFeedbackTest, PunchOnAnEnemyShakesSlowsAndSparksAndOnTheGroundRaisesDust) {
    Enemy& enemy = *main->level->enemyParent->enemies.at(0);

    Seen ground = TapAndWatch(ScreenOf(enemy.GetTransform().Position() + glm::vec3(1.6f, 0, -1.5f)));
    EXPECT_TRUE(ground.dust) << "a punch into the ground raises dust";
    EXPECT_FALSE(ground.spark);
    EXPECT_FALSE(enemy.isGrabbed());

    Seen hit = TapAndWatch(ScreenOf(enemy._chest->GetTransform().Position()));
    ASSERT_TRUE(enemy.isGrabbed()) << "the punch reached the enemy";
    EXPECT_TRUE(hit.spark) << "spark and flash where the punch lands";
    EXPECT_TRUE(hit.slowed) << "hit stop";
    EXPECT_GT(hit.cameraMoved, 0.05f) << "the landed grab shakes the camera";

    Seen thrown = TapAndWatch(ScreenOf(enemy.GetTransform().Position() + glm::vec3(0, 0, 3)));
    EXPECT_TRUE(enemy.killed) << "the throw killed it";
    EXPECT_GT(thrown.cameraMoved, 0.05f) << "the throw shakes the camera";
}

}  // namespace
}  // namespace game
