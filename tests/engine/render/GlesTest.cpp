// The renderer on a GL ES 3.0 context: every built-in shader compiles as phones compile it, and
// the basic scene draws the same.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/core/SceneFixture.h"
#include "tests/engine/render/GlEnvironment.h"

namespace engine {
namespace {

TEST(Gles, ShadersBuildAndTheRedCubeDraws) {
    std::string error;
    WindowOptions o;
    o.headless = true;
    o.width = 135;
    o.height = 240;
    o.preferGles = true;
    auto window = Window::Create(o, &error);
    ASSERT_TRUE(window) << error;
    if (!GraphicsDevice::IsGles()) GTEST_SKIP() << "no GL ES 3.0 context on this machine";
    test::SceneFixture f;
    App::SetScreen(135, 240, 160);
    RenderSettings::Reset();
    RenderSettings::SetSkybox(MakeSkyMaterial({0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}));
    RenderSettings::SetMsaa(4);
    SceneObject* cam = f.scene->CreateObject("Camera");
    cam->GetTransform().SetPosition({0, 0, -5});
    cam->AddComponent<Camera>();
    SceneObject* cube = f.scene->CreateObject("Cube");
    cube->GetTransform().SetLocalScale(glm::vec3(1.5f));
    auto* r = cube->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Box();
    auto m = std::make_shared<Material>("Toon");
    m->SetColor({1, 0, 0, 1});
    r->SetSharedMaterial(m);
    f.scene->CreateObject("Sun")
        ->AddComponent<Light>();  // shines along +Z, onto the face we see; casts shadows
    f.scene->MakeCurrent();
    RunOneFrame(*window, 1.0f / 60);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(GraphicsDevice::ReadScreenPixels(px, w, h));
    const uint8_t* centre = &px[(size_t(h / 2) * w + w / 2) * 4];
    const uint8_t* corner = &px[(size_t(2) * w + 2) * 4];
    EXPECT_GT(centre[0], 150);
    EXPECT_LT(centre[2], 80);
    EXPECT_GT(corner[2], 180);
    RenderSettings::Reset();
}

}  // namespace
}  // namespace engine
