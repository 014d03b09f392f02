// Headless rendering: what reaches the screen, checked by pixel colours in regions.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/core/SceneFixture.h"
#include "tests/engine/render/GlEnvironment.h"

namespace engine {
namespace {

// Registered while the program's globals are initialised, so the environment is known before the
// tests run; the variable itself is never read. GoogleTest takes ownership of the environment,
// creates the window through SetUp() before the first test and drops it after the last.
// RunOneFrame() and the window checks below all use that one window.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::GlEnvironment);

// With the default "Unlit" shader the colour reaches the screen as given, which lets the tests
// compare pixels without setting up lights. Each call makes a new material, so tests that count
// draw calls per material build theirs once and share the pointers.
std::shared_ptr<Material> Flat(glm::vec4 color, const char* shader = "Unlit") {
    auto m = std::make_shared<Material>(shader, "Flat");
    m->SetColor(color);
    return m;
}

// Every test gets a fresh scene, but the window, the screen size and RenderSettings outlive it.
// SetUp() therefore puts the settings into a known state first, and TearDown() resets them again
// so that sample counts, render scale or cascades do not carry over into the next test.
struct RenderFixture : ::testing::Test {
    test::SceneFixture f;
    Camera* camera = nullptr;

    void SetUp() override {
        // Matches the default size of the test window. The screen size is application state, so it
        // is set for each test instead of being taken as left over.
        App::SetScreen(270, 480, 160);
        RenderSettings::Reset();
        // The three sky colours are the same, so the background is plain blue in every direction
        // and any pixel without geometry can be recognised by IsBlue().
        RenderSettings::SetSkybox(MakeSkyMaterial({0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}));
        SceneObject* cam = f.scene->CreateObject("Camera");
        cam->SetTag("MainCamera");
        // The camera looks along +Z, so from z = -5 an object at the origin sits in the middle of
        // the picture, and one at z = -20 is behind the camera.
        cam->GetTransform().SetPosition({0, 0, -5});
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override { RenderSettings::Reset(); }

    // The box mesh is one unit wide, so `size` is also the edge length in world units. The
    // material is assigned as shared, not copied; several cubes may be given the same pointer. The
    // returned renderer gives access to the transform, the material and, for loops that remove
    // their cube, the object.
    MeshRenderer* Cube(glm::vec3 at, std::shared_ptr<const Material> material, float size = 1) {
        SceneObject* o = f.scene->CreateObject("Cube");
        o->GetTransform().SetPosition(at);
        o->GetTransform().SetLocalScale(glm::vec3(size));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = Mesh::Box();
        r->SetSharedMaterial(std::move(material));
        return r;
    }
    // Draws one frame and reads it back at once, so LastFrameStats() and the scene target queries
    // made after this call describe the frame that was returned.
    test::Frame Render() {
        test::RenderFrame(*f.scene);
        return test::ReadFrame();
    }
};

// The limits leave room for rounding but not for blends: an edge pixel of about (128, 0, 127) is
// neither red nor blue.
bool IsRed(glm::ivec3 c) { return c.r > 180 && c.g < 60 && c.b < 60; }
bool IsBlue(glm::ivec3 c) { return c.b > 180 && c.r < 60 && c.g < 60; }

TEST_F(RenderFixture, RedCubeOnBlueSky) {
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1.5f);
    test::Frame frame = Render();
    ASSERT_EQ(frame.w, 270);
    ASSERT_EQ(frame.h, 480);
    EXPECT_TRUE(IsRed(frame.At(0.5f, 0.5f))) << "centre";
    for (auto [x, y] :
         {std::pair{0.05f, 0.05f}, {0.95f, 0.05f}, {0.05f, 0.95f}, {0.95f, 0.95f}, {0.5f, 0.1f}})
        EXPECT_TRUE(IsBlue(frame.At(x, y))) << "sky at " << x << "," << y;
}

TEST_F(RenderFixture, CubeSidesFaceOutwardsSoBackFaceCullingKeepsThem) {
    // Seen from six sides, the cube covers the centre every time: no face is culled wrongly.
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1.5f);
    // Four turns around the vertical axis and two views straight up and down, one for each face of
    // the box.
    const glm::vec3 eulers[] = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {-90, 0, 0}};
    for (glm::vec3 e : eulers) {
        Transform& t = camera->GetTransform();
        t.SetEulerAngles(e);
        // The rotation has to be set first, because the position is derived from it: backing off 5
        // units against the view direction keeps the origin in the centre. With euler (0, 180, 0)
        // forward is -Z, so the camera moves to (0, 0, 5).
        t.SetPosition(-t.Forward() * 5.0f);
        EXPECT_TRUE(IsRed(Render().At(0.5f, 0.5f))) << "view euler " << e.x << "," << e.y;
    }
}

TEST_F(RenderFixture, MsaaAndRenderScaleChangeWithoutRecreatingTheWindow) {
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1.5f);
    // Remembered so that each case can show that it still draws on the same window; a recreated
    // one would be expected to carry another id.
    unsigned window = test::TestWindow()->Id();
    // Each case pairs the requested settings with the scene target they must give. A scale of 0.5
    // turns 270 x 480 into 135 x 240, and a scale of 2 into 540 x 960. The last case asks for 3
    // samples, which is not a supported count and must fall back to 1.
    struct Case {
        int msaa;
        float scale;
        int width, height, samples;
    } cases[] = {{1, 1, 270, 480, 1},
                 {4, 1, 270, 480, 4},
                 {2, 0.5f, 135, 240, 2},
                 {1, 2, 540, 960, 1},
                 {3, 1, 270, 480, 1}};
    for (const Case& c : cases) {
        RenderSettings::SetMsaa(c.msaa);
        RenderSettings::SetRenderScale(c.scale);
        test::Frame frame = Render();
        // Queried after Render(), since it is the frame that applies the new settings to the scene
        // target.
        EXPECT_EQ(GraphicsDevice::SceneTargetWidth(), c.width) << c.msaa << " " << c.scale;
        EXPECT_EQ(GraphicsDevice::SceneTargetHeight(), c.height);
        EXPECT_EQ(GraphicsDevice::SceneTargetSamples(), c.samples);
        // The scene target may be smaller or larger than the screen, but it is scaled to the
        // screen before the pixels are read, so the frame's size must not follow the render scale.
        EXPECT_EQ(frame.w, 270) << "the screen keeps its size";
        EXPECT_TRUE(IsRed(frame.At(0.5f, 0.5f)));
        EXPECT_TRUE(IsBlue(frame.At(0.05f, 0.05f)));
        EXPECT_EQ(test::TestWindow()->Id(), window);
    }
}

TEST_F(RenderFixture, MultisamplingSmoothsEdges) {
    // A cube turned 45 degrees: with 4 samples its edge pixels mix red and blue.
    MeshRenderer* r = Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1.5f);
    // Rolled about the view axis, the cube's outline runs at a slant across the pixel grid.
    // Upright edges could fall on pixel borders and leave few pixels that are partly covered.
    r->GetTransform().SetEulerAngles({0, 0, 30});
    // Counts the pixels in which red and blue are both at a middle level. Pure cube and pure sky
    // have one channel near 0 and the other near 255, so they drop out. A plain average of one red
    // and three blue samples is about (64, 0, 191), which lies inside both ranges.
    auto mixedPixels = [&] {
        test::Frame frame = Render();
        int mixed = 0;
        // Pixels are four bytes each, so i is the red byte and i + 2 the blue one.
        for (size_t i = 0; i < frame.px.size(); i += 4)
            if (frame.px[i] > 40 && frame.px[i] < 215 && frame.px[i + 2] > 40 && frame.px[i + 2] < 215)
                ++mixed;
        return mixed;
    };
    // The baseline asks for one sample explicitly, so the comparison does not depend on the
    // default setting.
    RenderSettings::SetMsaa(1);
    int hard = mixedPixels();
    RenderSettings::SetMsaa(4);
    int smooth = mixedPixels();
    // A margin of 50 pixels keeps a few stray blends in the hard-edged picture from deciding the
    // result.
    EXPECT_GT(smooth, hard + 50);
}

// Compares a ground point in the cube's shadow with one in the open, for one and two cascades, and
// then checks that the two match when cascades are off.
TEST_F(RenderFixture, ShadowDarkensTheGroundUnderACube) {
    RenderSettings::SetSkybox(MakeSkyMaterial({0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}));
    camera->GetTransform().SetPosition({0, 6, -6});
    camera->GetTransform().LookAt({0, 0, 0});
    SceneObject* ground = f.scene->CreateObject("Ground");
    auto* gr = ground->AddComponent<MeshRenderer>();
    gr->mesh = Mesh::Plane();
    gr->SetSharedMaterial(Flat({1, 1, 1, 1}, "Toon"));
    // The cube floats, covering y = 1 to 2, so the light from straight above puts its shadow on
    // the ground between -0.5 and 0.5 in x and z. The camera, looking down at 45 degrees, can then
    // see beneath the cube to the shaded ground.
    Cube({0, 1.5f, 0}, Flat({1, 0, 0, 1}, "Toon"), 1);
    SceneObject* sun = f.scene->CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({90, 0, 0});  // straight down
    Light* light = sun->AddComponent<Light>();
    light->shadowStrength = 1;
    for (int cascades : {1, 2}) {
        RenderSettings::SetShadowCascades(cascades);
        // The first frame after the cascade count changes is drawn and thrown away; only the
        // second one is measured.
        Render();
        test::Frame frame = Render();
        glm::vec3 below = camera->WorldToScreenPoint({0, 0, 0.8f});  // just in front of the cube's foot
        glm::vec3 open = camera->WorldToScreenPoint({3, 0, 0});
        // Turns a screen point, in pixels from the bottom-left, into the fractions from the
        // top-left that Frame::At() takes. A point at y = 360 of 480 becomes 1 - 0.75 = 0.25 from
        // the top. The same conversion is written out in the tests below.
        auto at = [&](glm::vec3 s) { return frame.At(s.x / frame.w, 1 - s.y / frame.h); };
        // The point (0, 0, -0.2) is inside the shadow, and the line from the camera to it passes
        // in front of the cube's lower edge, so the pixel shows ground and not the red cube.
        glm::ivec3 shade = at(camera->WorldToScreenPoint({0, 0, -0.2f})), lit = at(open);
        (void)below;
        // The ground is white, so its red channel alone can stand for its brightness.
        EXPECT_GT(lit.r, shade.r + 60) << "cascades " << cascades << " lit " << lit.r << " shade " << shade.r;
    }
    // With zero cascades no shadow is drawn, so the same two ground points must come out nearly
    // equal.
    RenderSettings::SetShadowCascades(0);
    test::Frame frame = Render();
    glm::vec3 s = camera->WorldToScreenPoint({0, 0, -0.2f}), o = camera->WorldToScreenPoint({3, 0, 0});
    EXPECT_NEAR(frame.At(s.x / frame.w, 1 - s.y / frame.h).r, frame.At(o.x / frame.w, 1 - o.y / frame.h).r,
                12)
        << "no cascades, no shadow";
}

TEST_F(RenderFixture, RepeatedMeshesDrawInstancedAndCallsGrowWithMaterials) {
    std::vector<std::shared_ptr<Material>> materials = {Flat({1, 0, 0, 1}), Flat({0, 1, 0, 1}),
                                                        Flat({1, 1, 0, 1})};
    // Builds a separate scene for each count and returns the draw calls of its single frame, so
    // the objects of one measurement cannot add to the next.
    auto drawCallsFor = [&](int objects, int distinct) {
        test::SceneFixture g;
        g.scene->CreateObject("Camera")->AddComponent<Camera>()->GetTransform().SetPosition({0, 0, -30});
        for (int i = 0; i < objects; ++i) {
            SceneObject* o = g.scene->CreateObject("C");
            // Objects fill rows of 20, one unit apart: number 25 is in column 5 of row 1 and lands
            // at (-5, -6, 0).
            o->GetTransform().SetPosition({float(i % 20) - 10, float(i / 20) - 7, 0});
            o->GetTransform().SetLocalScale(glm::vec3(0.5f));
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = Mesh::Box();
            // Materials take turns from object to object, so neighbours in creation order differ.
            // The count stays low only if the renderer groups the objects by material instead of
            // merging runs of equal ones.
            r->SetSharedMaterial(materials[size_t(i % distinct)]);
        }
        test::RenderFrame(*g.scene);
        return GraphicsDevice::LastFrameStats().drawCalls;
    };
    int small = drawCallsFor(30, 1), large = drawCallsFor(300, 1), three = drawCallsFor(300, 3);
    EXPECT_EQ(small, large) << "object count does not add draw calls";
    // The first material is already counted in `large`, so going from one material to three adds
    // two calls.
    EXPECT_EQ(three, large + 2) << "each further material adds one";
}

// Characters are bone parts sharing a few meshes and a body material (alive or dead): however many
// stand in view, the passes draw one call per mesh and material, the shadow pass one per mesh.
TEST_F(RenderFixture, CharactersDrawOncePerPartMeshAndMaterial) {
    // Both materials are made once and shared by all characters. One per character would stop
    // their parts from being drawn together and break the counts below.
    auto alive = Flat({1, 0, 0, 1}, "Toon"), dead = Flat({0.4f, 0.4f, 0.4f, 1}, "Toon");
    std::shared_ptr<const Mesh> meshes[] = {Mesh::Box(), Mesh::Sphere(), Mesh::Capsule()};
    // Draws one frame with the given number of characters in a scene of its own and returns its
    // statistics. The sun is there so that the shadow pass has something to do.
    auto statsFor = [&](int characters, bool someDead) {
        test::SceneFixture g;
        SceneObject* cam = g.scene->CreateObject("Camera");
        cam->GetTransform().SetPosition({0, 0, -40});
        cam->AddComponent<Camera>();
        g.scene->CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});
        for (int i = 0; i < characters; ++i) {
            SceneObject* body = g.scene->CreateObject("Enemy");
            // Rows of ten, 2 apart across and 3 apart upwards: character 13 stands at (-4, -3, 0).
            body->GetTransform().SetPosition({float(i % 10) * 2 - 10, float(i / 10) * 3 - 6, 0});
            auto* r = body->AddComponent<SkinnedMeshRenderer>();
            for (int p = 0; p < 3; ++p) {
                SceneObject* bone = g.scene->CreateObject("Bone");
                // Each bone is a child of the body and is placed 0, 0.8 or 1.6 above it, so every
                // character is made of three parts with three different meshes.
                bone->GetTransform().SetParent(&body->GetTransform(), false);
                bone->GetTransform().SetLocalPosition({0, float(p) * 0.8f, 0});
                BonePart part;
                part.bone = bone;
                part.mesh = meshes[p];
                part.scale = glm::vec3(0.5f);
                r->parts.push_back(part);
            }
            // With `someDead` every second character, the odd ones, takes the dead material;
            // otherwise all of them share the living one.
            r->SetSharedMaterial(someDead && i % 2 ? dead : alive);
        }
        test::RenderFrame(*g.scene);
        return GraphicsDevice::LastFrameStats();
    };
    // Four characters have 12 parts and forty have 120, yet both must need the same number of
    // calls. With two materials in use, three meshes times one more material gives the three extra
    // calls; the shadow pass stays at one call for each of the three meshes.
    FrameStats few = statsFor(4, false), many = statsFor(40, false), mixed = statsFor(40, true);
    EXPECT_EQ(many.drawCalls, few.drawCalls) << "characters in view do not add calls";
    EXPECT_EQ(mixed.drawCalls, many.drawCalls + 3) << "the dead material adds one call per part mesh";
    EXPECT_EQ(many.shadowDrawCalls, 3);
    EXPECT_EQ(mixed.shadowDrawCalls, 3) << "shadows ignore the material";
}

TEST_F(RenderFixture, FrustumCullingSkipsObjectsOutOfView) {
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}));
    Cube({0, 0, -20}, Flat({1, 0, 0, 1}));  // behind the camera
    Cube({200, 0, 5}, Flat({1, 0, 0, 1}));  // far to the side
    Render();
    // Exactly two: the cube at the origin is in view and must not be counted as culled.
    EXPECT_EQ(GraphicsDevice::LastFrameStats().culled, 2);
}

TEST_F(RenderFixture, ChangingARenderersMaterialCopyLeavesTheSharedOneAlone) {
    auto shared = Flat({1, 0, 0, 1});
    MeshRenderer* left = Cube({-1.2f, 0, 0}, shared);
    MeshRenderer* right = Cube({1.2f, 0, 0}, shared);
    // GetMaterial() gives the renderer a copy of its own the first time it is called, so the
    // colour change must not reach `shared` or the left cube. SharedMaterial() on the right cube
    // then returns that copy, which is why it differs from `shared`.
    right->GetMaterial()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shared->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(left->SharedMaterial(), shared);
    EXPECT_NE(right->SharedMaterial(), shared);
    EXPECT_EQ(right->GetMaterial(), right->GetMaterial()) << "one copy per renderer";
    test::Frame frame = Render();
    // The pixels confirm what the pointers say: left still red, right green.
    glm::vec3 l = camera->WorldToScreenPoint({-1.2f, 0, 0}), r = camera->WorldToScreenPoint({1.2f, 0, 0});
    EXPECT_TRUE(IsRed(frame.At(l.x / frame.w, 1 - l.y / frame.h)));
    glm::ivec3 g = frame.At(r.x / frame.w, 1 - r.y / frame.h);
    EXPECT_TRUE(g.g > 180 && g.r < 60) << g.r << "," << g.g << "," << g.b;
    right->SetSharedMaterial(shared);
    EXPECT_EQ(right->SharedMaterial(), shared) << "assigning a shared material drops the copy";
}

TEST_F(RenderFixture, PostProcessVolumeGradesTheImageWhileEnabled) {
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1.5f);
    SceneObject* v = f.scene->CreateObject("Volume");
    auto* volume = v->AddComponent<PostProcessVolume>();
    volume->saturation = 0;  // grey
    glm::ivec3 graded = Render().At(0.5f, 0.5f);
    // Without saturation the channels become equal, whereas ungraded red has them far apart. The
    // tolerance of 3 allows for rounding.
    EXPECT_NEAR(graded.r, graded.g, 3);
    // Disabling the component must be enough to bring the red back on the next frame; the volume
    // stays in the scene with its saturation at 0.
    volume->SetEnabled(false);
    EXPECT_TRUE(IsRed(Render().At(0.5f, 0.5f)));
}

TEST_F(RenderFixture, CameraRendersIntoATargetTexture) {
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1.5f);
    SceneObject* capture = f.scene->CreateObject("Capture");
    // The same place as the main camera, so the captured picture has the red cube in its middle
    // and blue sky around it.
    capture->GetTransform().SetPosition({0, 0, -5});
    Camera* cc = capture->AddComponent<Camera>();
    cc->targetTexture = std::make_shared<RenderTexture>(64, 64);
    // Only one frame is rendered, so the texture has to be filled before the main camera draws the
    // quad that shows it; the lower depth puts this camera first.
    cc->depth = -1;
    // Show the captured texture on a quad in front of the cube, up and to the left.
    SceneObject* screen = f.scene->CreateObject("Screen");
    screen->SetLayer(5);
    // Every layer except 5, the quad's own. The quad samples the texture this camera draws into,
    // and OpenGL leaves reading a texture while rendering to it undefined.
    cc->cullingMask = ~(1u << 5);
    screen->GetTransform().SetPosition({-0.9f, 1.2f, -1});
    auto* sr = screen->AddComponent<MeshRenderer>();
    sr->mesh = Mesh::Quad();
    // White leaves the colours of the texture as they are.
    auto shown = Flat({1, 1, 1, 1});
    shown->SetTexture("_MainTex", cc->targetTexture);
    sr->SetSharedMaterial(shown);
    test::Frame frame = Render();
    glm::vec3 centre = camera->WorldToScreenPoint({-0.9f, 1.2f, -1});
    // 0.4 to the left of and above the quad's middle, which on a one-unit quad is close to the
    // corner, where the capture shows sky.
    glm::vec3 edge = camera->WorldToScreenPoint({-1.3f, 1.6f, -1});
    glm::ivec3 seen = frame.At(centre.x / frame.w, 1 - centre.y / frame.h);
    EXPECT_TRUE(IsRed(seen)) << "the cube, seen through the texture: " << seen.r << "," << seen.g << ","
                             << seen.b;
    EXPECT_TRUE(IsBlue(frame.At(edge.x / frame.w, 1 - edge.y / frame.h))) << "the captured sky";
}

TEST_F(RenderFixture, ScreenshotWritesThePngOfTheLastFrame) {
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1.5f);
    Render();
    std::filesystem::path file = std::filesystem::temp_directory_path() / "fistful-render-shot.png";
    // Screenshot() saves the frame drawn last, so it has to come after Render().
    ASSERT_TRUE(GraphicsDevice::Screenshot(file));
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb_image deliver four channels whatever the file holds, which the offset
    // of the centre pixel relies on; n receives the file's own channel count. For 270 x 480 the
    // centre is at byte (240 * 270 + 135) * 4 = 259740. The buffer belongs to the caller until
    // stbi_image_free().
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    const unsigned char* centre = data + (size_t(h / 2) * w + w / 2) * 4;
    EXPECT_TRUE(IsRed({centre[0], centre[1], centre[2]}));
    stbi_image_free(data);
    std::filesystem::remove(file);
    // Opened before the failing call so that its error is captured. An unwritable path has to give
    // both a false result and a log entry.
    LogCapture log;
    EXPECT_FALSE(GraphicsDevice::Screenshot("/nonexistent-dir/shot.png"));
    EXPECT_TRUE(log.HasContaining(LogType::Error, "Screenshot: cannot write"));
}

TEST_F(RenderFixture, ResolutionRequestChangesTheScreenSizeNotTheWindow) {
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1.5f);
    // The request changes the size the application draws at: the frame and App report 136 x 240
    // while the window keeps its width of 270.
    App::OnResolutionRequest().Invoke(136, 240);
    test::Frame frame = Render();
    EXPECT_EQ(frame.w, 136);
    EXPECT_EQ(frame.h, 240);
    EXPECT_EQ(App::ScreenWidth(), 136);
    EXPECT_EQ(test::TestWindow()->Width(), 270);
    EXPECT_TRUE(IsRed(frame.At(0.5f, 0.5f)));
    // Puts the screen size back, since it belongs to the application and not to this test's scene.
    App::OnResolutionRequest().Invoke(270, 480);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(RenderFixture, RatioColourCanBeMeasuredFromAWorldHeightInsteadOfEachPart) {
    // A 2-high box centred at 0; the ratio colour covers what lies 0.5 above the measuring height.
    struct Case {
        const char* what;
        bool worldBase;
        bool greenAtLowMiddle;  // world y = 0.2
    } cases[] = {{"from the part's own origin (y > 0.5)", false, false},
                 {"from the feet at y = -1 (y > -0.5)", true, true}};
    for (const Case& c : cases) {
        auto m = Flat({1, 0, 0, 1}, "Toon");
        m->SetColor("_RatioColor", {0, 1, 0, 1});
        m->SetFloat("_Ratio", 0.5f);
        // Set only for the second case, because leaving the property out is what selects measuring
        // from the part's own origin.
        if (c.worldBase) m->SetFloat("_RatioWorldBase", -1);
        MeshRenderer* box = Cube({0, 0, 0}, m);
        box->GetTransform().SetLocalScale({1, 2, 1});
        test::Frame frame = Render();
        // Both points are on the box's front face. At y = 0.2 the height is 0.2 from the origin,
        // below the 0.5 limit, so it stays red; from the feet it is 0.2 + 1 = 1.2, so it turns
        // green. At y = 0.9 the point is above the limit either way.
        glm::vec3 low = camera->WorldToScreenPoint({0, 0.2f, -0.5f}),
                  top = camera->WorldToScreenPoint({0, 0.9f, -0.5f});
        glm::ivec3 l = frame.At(low.x / frame.w, 1 - low.y / frame.h),
                   t = frame.At(top.x / frame.w, 1 - top.y / frame.h);
        EXPECT_TRUE(t.g > 180 && t.r < 60) << c.what << ": top " << t.r << "," << t.g << "," << t.b;
        EXPECT_EQ(l.g > 180 && l.r < 60, c.greenAtLowMiddle)
            << c.what << ": low " << l.r << "," << l.g << "," << l.b;
        // The cases share one scene, so each box is removed before the next one is drawn in the
        // same place. The renderer goes with its object and must not be used afterwards.
        f.scene->DestroyImmediate(&box->Object());
    }
}

TEST_F(RenderFixture, UnlitBeamIsTintedByItsSpotLightColourAndIntensity) {
    auto m = Flat({1, 1, 1, 1});
    MeshRenderer* beam = Cube({0, 0, 0}, m, 1.5f);
    EXPECT_EQ(Render().At(0.5f, 0.5f), glm::ivec3(255, 255, 255)) << "untinted by default";
    // Set on the renderer's own copy, which is drawn from here on. White times the green tint
    // leaves only green.
    beam->GetMaterial()->SetColor("_SpotLightColor", {0, 1, 0, 1});
    glm::ivec3 g = Render().At(0.5f, 0.5f);
    EXPECT_TRUE(g.g > 240 && g.r < 10 && g.b < 10) << g.r << "," << g.g << "," << g.b;
    beam->GetMaterial()->SetFloat("_SpotLightIntensity", 0.5f);
    g = Render().At(0.5f, 0.5f);
    // Half of 255 is about 128.
    EXPECT_NEAR(g.g, 128, 12) << "half the intensity, half the colour";
}

TEST_F(RenderFixture, OnlyACutoffMaterialCutsOutItsTransparentPixels) {
    // The cut-out is a program of its own: a material without "_Cutoff" must keep every pixel.
    struct Case {
        const char* shader;
        float cutoff;
        bool skyShows;
    } cases[] = {{"Toon", 0.5f, true},
                 {"Toon", 0, false},
                 {"Toon", 0.2f, false},
                 {"Unlit", 0.5f, true},
                 {"Unlit", 0, false}};
    for (const Case& c : cases) {
        // The alpha is 0.3 in every case. A cutoff of 0.5 is above it, so the cube is cut away and
        // the sky shows; 0.2 is below it, so the cube stays. A case with 0 does not set the
        // property at all.
        auto m = Flat({1, 0, 0, 0.3f}, c.shader);
        if (c.cutoff > 0) m->SetFloat("_Cutoff", c.cutoff);
        MeshRenderer* cube = Cube({0, 0, 0}, m, 1.5f);
        glm::ivec3 centre = Render().At(0.5f, 0.5f);
        EXPECT_EQ(IsBlue(centre), c.skyShows)
            << c.shader << " cutoff " << c.cutoff << ": " << centre.r << "," << centre.g << "," << centre.b;
        f.scene->DestroyImmediate(&cube->Object());
    }
}

TEST_F(RenderFixture, OpaqueDrawsKeepTheirQueueOrderWhateverTheirDistance) {
    // Nearest first is only an order within a queue: a far box drawn without depth test in an earlier
    // queue must lie under a near cube of the default queue (drawn after it, it would cover it).
    auto backdrop = Flat({0, 1, 0, 1});
    backdrop->renderQueue = 1000;
    backdrop->zTest = false;
    // The backdrop spans z = 4 to 16, with its front 9 units from the camera against 4.5 for the
    // small cube. Sorting by distance alone would draw it last, and without a depth test it would
    // paint the centre green.
    Cube({0, 0, 10}, backdrop, 12);
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1);
    glm::ivec3 c = Render().At(0.5f, 0.5f);
    EXPECT_TRUE(IsRed(c)) << c.r << "," << c.g << "," << c.b;
}

TEST_F(RenderFixture, ASpotLightInAnyOfTheFourSlotsLightsAToonSurface) {
    // Slots before the lit one may be dark: the shader's loop must still reach it.
    for (int slot = 0; slot < 4; ++slot) {
        auto m = Flat({1, 1, 1, 1}, "Toon");
        std::vector<float> intensities(4, 0.0f);
        // All four slots get the same position, direction, cone and colour below, so only the
        // intensity decides which one gives light.
        intensities[slot] = 1;
        // The light sits at z = -3 and points along +Z at the cube's front face, 2.25 units away.
        // The centre of the face is on the axis, where the cosine is 1, above both cone limits, so
        // it is fully lit.
        m->SetVectorArray("_SpotLightPositions", std::vector<glm::vec4>(4, {0, 0, -3, 0}));
        m->SetVectorArray("_SpotLightDirections", std::vector<glm::vec4>(4, {0, 0, 1, 0}));
        m->SetFloatArray("_SpotLightConeCoses", std::vector<float>(4, 0.5f));
        m->SetFloatArray("_SpotLightPenumbraCoses", std::vector<float>(4, 0.9f));
        m->SetVectorArray("_SpotLightColors", std::vector<glm::vec4>(4, {0, 1, 0, 1}));
        m->SetFloatArray("_SpotLightIntensities", intensities);
        MeshRenderer* cube = Cube({0, 0, 0}, m, 1.5f);
        glm::ivec3 c = Render().At(0.5f, 0.5f);
        EXPECT_GT(c.g, 200) << "slot " << slot << ": " << c.r << "," << c.g << "," << c.b;
        // Any light other than the spot would raise red along with green on this white surface;
        // the gap of 100 ties the brightness to the green spot.
        EXPECT_LT(c.r, c.g - 100) << "slot " << slot;
        f.scene->DestroyImmediate(&cube->Object());
    }
}

TEST_F(RenderFixture, AToonSurfaceBlendsTheSceneTextureByItsWeight) {
    // The scene texture is a program of its own: setting it must switch a material over to it.
    auto green = std::make_shared<Texture>(
        2, 2, std::vector<uint8_t>{0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255}, "Green");
    auto m = Flat({1, 0, 0, 1}, "Toon");
    m->SetColor("_EmissionColor", {1, 0, 0, 1});  // red whatever the light
    Cube({0, 0, 0}, m, 1.5f);
    glm::ivec3 c = Render().At(0.5f, 0.5f);
    EXPECT_TRUE(IsRed(c)) << "no scene texture: " << c.r << "," << c.g << "," << c.b;
    // The material has already been drawn without the texture, so this also checks that a later
    // change to it is picked up on the next frame.
    m->SetTexture("_SceneTexture", green);
    m->SetFloat("_SceneTextureBlend", 1);
    c = Render().At(0.5f, 0.5f);
    EXPECT_TRUE(c.g > 240 && c.r < 15) << "full weight: " << c.r << "," << c.g << "," << c.b;
    m->SetFloat("_SceneTextureBlend", 0.5f);
    c = Render().At(0.5f, 0.5f);
    // An even mix of the red surface and the green texture has green at about 128.
    EXPECT_NEAR(c.g, 128, 12) << "half weight";
}

TEST_F(RenderFixture, WarmingUpHiddenMaterialsLeavesTheFrameAsItWas) {
    // A frame whose scene's objects changed first draws every new material of the scene once, hidden
    // ones included, so the driver builds their programs early; none of it may reach the picture or
    // the counts, whichever frame does it.
    Cube({0, 0, 0}, Flat({1, 0, 0, 1}), 1.5f);
    auto fading = Flat({0, 1, 0, 1}, "Toon");
    fading->blend = BlendMode::Alpha;
    fading->zWrite = false;
    // Three units wide and in the same place as the red cube, so if it were drawn it would tint
    // the centre of the picture.
    MeshRenderer* hidden = Cube({0, 0, 0}, fading, 3);
    hidden->Object().SetActive(false);
    test::Frame first = Render();
    // Read before the next Render(), which replaces the statistics.
    const int draws = GraphicsDevice::LastFrameStats().drawCalls;
    test::Frame warmed = Render();
    EXPECT_EQ(GraphicsDevice::LastFrameStats().drawCalls, draws);
    // Compares every byte of the two frames, so even a faint trace of the hidden material would
    // fail.
    EXPECT_EQ(warmed.px, first.px) << "the warm-up showed";
    EXPECT_TRUE(IsRed(warmed.At(0.5f, 0.5f)));
    EXPECT_TRUE(IsBlue(Render().At(0.05f, 0.05f))) << "the frame after the warm-up is cut short";
}

}  // namespace
}  // namespace engine
