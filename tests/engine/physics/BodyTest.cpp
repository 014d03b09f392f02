#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

using BodyTest = PhysicsFixture;

TEST_F(BodyTest, FallingSphereComesToRestOnTheGround) {
    Ground();
    SceneObject* ball = Object("Ball", glm::vec3(0, 3, 0));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    Simulate(2.0f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace engine::test
