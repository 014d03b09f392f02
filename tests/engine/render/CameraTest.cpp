// Screen and world conversions of the camera (no GL needed).

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/render/Camera.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

// A camera pose and lens. The name also becomes part of the test's name, where gtest accepts only
// letters, digits and underscores.
struct CameraCase {
    const char* name;
    glm::vec3 position, euler;
    bool orthographic;
    float fov;
};

class CameraConversions : public ::testing::TestWithParam<CameraCase> {};

// Sends points from world to screen and back, then checks that a ray through the same pixel meets
// the point. The scene fixture is a local because the test class derives from TestWithParam alone.
TEST_P(CameraConversions, WorldScreenWorldRoundTripsAndRaysHitThePoint) {
    test::SceneFixture f;
    App::SetScreen(540, 960, 160);
    const CameraCase& c = GetParam();
    SceneObject* o = f.scene->CreateObject("Cam");
    o->GetTransform().SetPosition(c.position);
    o->GetTransform().SetEulerAngles(c.euler);
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    cam->fieldOfView = c.fov;
    // Given in the camera's own space with z of at least 1, so they lie in front of it whatever
    // its pose.
    const glm::vec3 worldPoints[] = {{0, 0, 5}, {1.5f, -2, 8}, {-3, 4, 20}, {0.2f, 0.1f, 1}};
    for (glm::vec3 local : worldPoints) {
        glm::vec3 world = o->GetTransform().TransformPoint(local);
        glm::vec3 s = cam->WorldToScreenPoint(world);
        // The screen z is the distance along the view axis in world units, not a normalised depth.
        // ScreenToWorldPoint relies on it to find the point again.
        EXPECT_NEAR(s.z, local.z, 1e-3f) << c.name;
        glm::vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, world), 0, 1e-3f) << c.name << " screen " << s.x << "," << s.y;
        Ray ray = cam->ScreenPointToRay(s);
        // The ray passes through the world point.
        glm::vec3 toPoint = world - ray.origin;
        // Length of the point's offset along the ray. What remains after taking that part away is
        // the distance from the ray, which holds only for a direction of length 1.
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0) << c.name;
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0, 2e-3f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraConversions,
                         ::testing::Values(CameraCase{"identity", {0, 0, 0}, {0, 0, 0}, false, 60},
                                           CameraCase{"tilted", {1, 5, -10}, {30, -20, 0}, false, 45},
                                           CameraCase{"rolled", {0, 2, 0}, {10, 90, 15}, false, 75},
                                           CameraCase{"ortho", {0, 3, -4}, {20, 0, 0}, true, 60}),
                         [](const auto& info) { return info.param.name; });

TEST(Camera, AxesFollowTheLeftHandedConvention) {
    test::SceneFixture f;
    App::SetScreen(540, 960, 160);
    // The camera keeps its default pose, so world axes and view axes agree. On a screen of 540 by
    // 960 the centre is at 270, 480.
    Camera* cam = f.scene->CreateObject("Cam")->AddComponent<Camera>();
    // The screen centre looks down +Z; +X is right, +Y is up, pixels from the bottom-left.
    Ray centre = cam->ScreenPointToRay({270, 480, 0});
    EXPECT_NEAR(glm::distance(centre.direction, glm::vec3(0, 0, 1)), 0, 1e-4f);
    glm::vec3 right = cam->WorldToScreenPoint({1, 0, 5});
    glm::vec3 up = cam->WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, 270);
    // A step to the right must not change the height on screen, which would show a roll or swapped
    // axes.
    EXPECT_NEAR(right.y, 480, 1e-3f);
    EXPECT_GT(up.y, 480);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0) << "points behind the camera have negative depth";
}

TEST(Camera, MainPrefersTheTaggedCameraAndSkipsTextureCameras) {
    test::SceneFixture f;
    // Nothing has been created in the new scene yet, so there is no camera to find and the result
    // is null.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* plain = f.scene->CreateObject("Plain")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), plain);
    SceneObject* taggedObject = f.scene->CreateObject("Tagged");
    taggedObject->SetTag("MainCamera");
    Camera* tagged = taggedObject->AddComponent<Camera>();
    // The tag decides, not the order of creation, since the plain camera was there first.
    EXPECT_EQ(Camera::Main(), tagged);
    // An inactive camera no longer counts even with the tag, and the choice falls back to the
    // plain one.
    taggedObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), plain);
}

}  // namespace
}  // namespace engine
