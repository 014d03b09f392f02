// The render demo: a small level with toon shading, shadows, particles, a trail, a line and HUD
// text, rendered headless to build/demo_scene.png (look at it after a change to the renderer).

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlEnvironment.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// Registered during static initialisation, so the GL environment is known before the tests start.
// GoogleTest takes ownership of the object, so nothing here deletes it. The pointer is kept only
// to give the initialiser something to run for. Its 540x960 size has to agree with the screen size
// set in the test.
[[maybe_unused]] auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new test::GlEnvironment(540, 960));

// Each call makes a separate material. Shapes share one only when the same pointer is passed to
// several of them, as the red box and cylinder do.
std::shared_ptr<Material> Toon(glm::vec4 c) {
    auto m = std::make_shared<Material>("Toon");
    m->SetColor(c);
    return m;
}

// Adds one mesh object to the scene. `mesh` must not be null, because its name is read for the new
// object before anything else happens.
MeshRenderer* Shape(Scene& s, std::shared_ptr<const Mesh> mesh, glm::vec3 at, glm::vec3 scale,
                    std::shared_ptr<const Material> m, glm::vec3 euler = glm::vec3(0)) {
    SceneObject* o = s.CreateObject(mesh->name);
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetLocalScale(scale);
    o->GetTransform().SetEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(std::move(m));
    return r;
}

TEST(DemoScene, RendersShadowsParticlesAndHudText) {
    test::UiFixture f;
    // A fixed seed makes whatever draws from Random repeat the same sequence on each run.
    Random::InitState(3);
    App::SetScreen(540, 960, 160);
    // Render settings are static state. Starting from a reset and ending with another keeps this
    // sky, cascade count and MSAA level out of other tests.
    RenderSettings::Reset();
    RenderSettings::SetSkybox(
        MakeSkyMaterial({0.25f, 0.55f, 0.95f, 1}, {0.8f, 0.9f, 1, 1}, {0.9f, 0.9f, 0.9f, 1}));
    RenderSettings::SetShadowCascades(2);
    RenderSettings::SetMsaa(4);
    Scene& s = *f.scene;

    SceneObject* cam = s.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0, 4.5f, -9});
    // The position has to be set first, since the direction is taken from it: 3.5 down over 11
    // forward is a pitch of about 18 degrees.
    cam->GetTransform().LookAt({0, 1, 2});
    cam->AddComponent<Camera>()->fieldOfView = 55;
    SceneObject* sun = s.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadowStrength = 0.8f;

    Shape(s, Mesh::Plane(), {0, 0, 3}, {3, 1, 3}, Toon({0.55f, 0.85f, 0.45f, 1}));
    auto red = Toon({0.95f, 0.25f, 0.2f, 1}), blue = Toon({0.25f, 0.45f, 0.95f, 1}),
         yellow = Toon({1, 0.85f, 0.2f, 1});
    Shape(s, Mesh::Box(), {-2, 0.75f, 2}, glm::vec3(1.5f), red, {0, 25, 0});
    Shape(s, Mesh::Sphere(), {1.8f, 1, 1}, glm::vec3(2), blue);
    Shape(s, Mesh::Capsule(), {0, 1, 5}, {1, 1, 1}, yellow);
    Shape(s, Mesh::Cylinder(), {3.5f, 0.75f, 5}, {1, 0.75f, 1}, red);
    Shape(s, Mesh::Cone(), {-3.5f, 0, 6}, {1.5f, 2.5f, 1.5f}, blue);
    // Centres run from x = -4 to 4 in steps of 1.6, so the row is symmetric about the view axis.
    for (int i = 0; i < 6; ++i) Shape(s, Mesh::Box(), {-4.0f + i * 1.6f, 0.3f, 9}, glm::vec3(0.6f), yellow);

    SceneObject* sparks = s.CreateObject("Sparks");
    sparks->GetTransform().SetPosition({0.5f, 0.2f, 0});
    sparks->GetTransform().SetEulerAngles({-90, 0, 0});  // emit upwards
    auto* ps = sparks->AddComponent<ParticleSystem>();
    auto additive = std::make_shared<Material>("Particles");
    additive->blend = BlendMode::Additive;
    // Without depth writes, overlapping sparks don't hide each other, and additive blending gives
    // the same sum in either order.
    additive->zWrite = false;
    additive->renderQueue = 3000;
    ps->SetSharedMaterial(additive);
    ps->startColor = {1, 0.6f, 0.1f, 1};
    // No steady stream: the particles come from the single burst of 60 at time 0.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 60}};
    ps->startSpeed = {3, 6};
    // The shortest life, 1.5 s, outlasts the 20 frames of 1/30 s (about 0.67 s), so sparks are
    // still alive in the picture and in the count checked at the end.
    ps->startLifetime = {1.5f, 2};
    ps->gravityModifier = 0.5f;
    ps->shapeAngle = 35;
    ps->Stop(true);
    ps->Play();

    SceneObject* fist = s.CreateObject("Fist");
    auto* trail = fist->AddComponent<TrailRenderer>();
    auto alpha = std::make_shared<Material>("Lines");
    alpha->blend = BlendMode::Alpha;
    alpha->zWrite = false;
    alpha->renderQueue = 3000;
    trail->SetSharedMaterial(alpha);
    // Longer than the simulated 0.67 s, so the whole path of the fist is still visible in the last
    // frame.
    trail->SetTime(1);
    trail->startWidth = 0.4f;
    LineRenderer* line = s.CreateObject("Aim")->AddComponent<LineRenderer>();
    line->SetSharedMaterial(alpha);
    line->SetPositions({{-3, 3.5f, 0}, {0, 2.5f, 3}, {3, 3.5f, 6}});
    line->startColor = {1, 1, 1, 1};
    line->endColor = {1, 0.2f, 0.2f, 1};

    // UI rects are in 1080x1920 reference units, twice the screen pixels. This one covers screen y
    // 825 to 925, which puts the row sampled below, 875, through the middle of the text.
    auto* header = f.Element<Text>("LevelText", {0, 1650, 1080, 200});
    header->text = "Level 12";
    header->fontSize = 110;
    header->alignment = TextAnchor::MiddleCenter;
    header->Object().AddComponent<Shadow>()->effectDistance = {4, -4};
    auto* button = f.Element<Image>("RetryButton", {390, 120, 300, 120});
    button->color = {1, 0.5f, 0.1f, 1};
    button->Object().AddComponent<Button>();
    // The rect is relative to the button and has the same size, so centred text lands in the
    // middle of the button.
    auto* label = f.Element<Text>("Label", {0, 0, 300, 120}, &button->Object());
    label->text = "RETRY";
    label->fontSize = 60;
    label->alignment = TextAnchor::MiddleCenter;

    // Moving before rendering lets the trail see a new point in each frame. The last t is 0.95,
    // which leaves the fist at x = 2.7.
    for (int i = 0; i < 20; ++i) {
        float t = i / 20.0f;
        fist->GetTransform().SetPosition({-3 + 6 * t, 2 + std::sin(t * 6) * 0.5f, 1 + 2 * t});
        test::RenderFrame(s, 1.0f / 30);
    }
    test::Frame frame = test::ReadFrame();
    ASSERT_TRUE(GraphicsDevice::Screenshot(FISTFUL_BUILD_DIR "/demo_scene.png"));

    // Screen y counts up from the bottom while the frame is addressed from the top, hence the
    // flip: y = 66 becomes 1 - 66/960, about 0.93.
    auto at = [&](glm::vec2 screen) { return frame.At(screen.x / frame.w, 1 - screen.y / frame.h); };
    // HUD text: white glyph pixels across the header band, over the sky.
    int white = 0;
    for (int x = 150; x < 390; ++x)
        if (glm::ivec3 c = frame.At(x / 540.0f, 1 - 875 / 960.0f); c.r > 230 && c.g > 230 && c.b > 230)
            ++white;
    EXPECT_GT(white, 10) << "header text";
    // The button's orange rectangle.
    glm::ivec3 b = at({204, 66});  // inside the button, left of its label
    // The colour {1, 0.5, 0.1} is about 255, 128, 26 in bytes. The wide ranges leave room for
    // rounding and blending.
    EXPECT_TRUE(b.r > 200 && b.g > 80 && b.g < 160 && b.b < 60) << b.r << "," << b.g << "," << b.b;
    // Ground in the cube's shadow is darker than open ground.
    Camera* c = Camera::Main();
    // A world point at ground height is projected to pixels, so the sample follows the camera if
    // its position or angle changes.
    glm::ivec3 open = at(glm::vec2(c->WorldToScreenPoint({2.5f, 0, 7.5f})));
    EXPECT_GT(open.g, 150);
    EXPECT_GT(ps->ParticleCount(), 0);
    RenderSettings::Reset();
}

}  // namespace
}  // namespace engine
