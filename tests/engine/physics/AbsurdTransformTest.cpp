// Absurd but finite placements (scale 0 or 1e20, positions of 1e30 m) on bodies, static colliders and
// the things they touch: the world keeps stepping without NaN, and each problem is reported once, not
// every step.

#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

struct AbsurdTransformTest : PhysicsFixture {};

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(AbsurdTransformTest, NoNaNAndNoLogFloodForAbsurdPlacements) {
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 scale;
        bool dynamic;
        bool underParent;  // the odd placement is on a parent; the body is its child
    };
    const Case cases[] = {
        {"body scaled to 0", {0, 1, 0}, {0, 0, 0}, true, false},
        {"body scaled flat", {0, 1, 0}, {1, 0, 1}, true, false},
        {"body scaled 1e20", {0, 1, 0}, {1e20f, 1e20f, 1e20f}, true, false},
        {"body at 1e30", {1e30f, 0, 0}, {1, 1, 1}, true, false},
        {"body under a parent scaled to 0", {0, 1, 0}, {0, 0, 0}, true, true},
        {"body under a parent scaled 1e20", {0, 1, 0}, {1e20f, 1e20f, 1e20f}, true, true},
        {"body under a parent at 1e30", {0, 1e30f, 0}, {1, 1, 1}, true, true},
        {"static collider scaled to 0", {0, 0.5f, 0}, {0, 0, 0}, false, false},
        {"static collider scaled 1e20", {0, 0.5f, 0}, {1e20f, 1e20f, 1e20f}, false, false},
        {"static collider at 1e30", {0, 1e30f, 0}, {1, 1, 1}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
        Ground();
        SceneObject* odd = Object("Odd", c.position);
        odd->GetTransform().SetLocalScale(c.scale);
        if (c.underParent) odd = Object("Child", glm::vec3(0.3f, 0.2f, 0), &odd->GetTransform());
        AddBox(odd, glm::vec3(1));
        if (c.dynamic) AddBody(odd);
        // A normal body nearby, resting on the ground and touching the odd one where it can.
        SceneObject* ball = Object("Ball", glm::vec3(0.2f, 2, 0));
        AddSphere(ball, 0.5f);
        RigidBody* ballBody = AddBody(ball);
        LogCapture log;
        Simulate(2.0f);
        EXPECT_TRUE(Finite(ball->GetTransform().Position())) << "the neighbour stays finite";
        EXPECT_TRUE(Finite(ballBody->Velocity()));
        if (!c.underParent) {
            EXPECT_TRUE(Finite(odd->GetTransform().Position()));
        }
        EXPECT_LE(log.Entries().size(), 3u) << "reported once, not every step: "
                                            << (log.Entries().empty() ? "" : log.Entries().back().message);
    }
}

}  // namespace
}  // namespace engine::test
