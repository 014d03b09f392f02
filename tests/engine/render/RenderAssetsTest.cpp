// Render types in templates and the render asset loaders (materials, meshes, sprites).

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/assets/TempDir.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

// Writes templates, materials, meshes and sprites into a temporary folder, loads them through the
// asset system, and checks the resulting objects and the logged errors. The fixture registers the
// types and points Resources at the folder, which has to happen before the first load. Build then
// turns one piece of template JSON into scene objects. Files must be written before the path that
// names them is loaded. The last two tests need no folder: they call Sprite::ApplySettings and
// Texture::Decode directly.
struct RenderAssets : ::testing::Test, test::SceneFixture {
    RenderAssets() {
        RegisterAssetTypes();
        RegisterRenderTypes();
        Resources::SetRoot(dir.path);
    }
    // The cache outlives the fixture and the tests reuse paths such as Templates/T, so without
    // this a later test could receive an asset from an earlier folder.
    ~RenderAssets() override { Resources::ClearCache(); }
    SceneObject* Build(const std::string& json) {
        dir.Write("Templates/T.json", json);
        // Each call overwrites the same file. Unloading it makes Instantiate read the new text
        // instead of a template cached by an earlier Build.
        Resources::Unload("Templates/T");
        return Templates::Instantiate("Templates/T");
    }
    test::TempDir dir;
    LogCapture log;
};

// One template covers each kind of render field: meshes by primitive name and by asset, a shared
// material, bone references, particle ranges and a camera target. Each child is then looked up by
// path and its component compared with the JSON.
TEST_F(RenderAssets, TemplateBuildsRenderersWithMaterialsMeshesAndBones) {
    dir.Write("Materials/Enemy_Red.mat.json",
              R"({"shader": "Toon", "properties": {"_Color": [1, 0, 0, 1]}})");
    dir.Write("Meshes/Tri.mesh.json", R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,2,1]})");
    SceneObject* root = Build(R"({"name": "Enemy", "children": [
        {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": {"asset": "Materials/Enemy_Red"}}]},
        {"name": "Fin", "components": [{"type": "MeshRenderer", "mesh": {"asset": "Meshes/Tri"}}]},
        {"name": "Spine", "position": [0, 1, 0], "children": [{"name": "Head", "position": [0, 0.5, 0]}]},
        {"name": "Skin", "components": [{"type": "SkinnedMeshRenderer", "material": {"asset": "Materials/Enemy_Red"},
            "parts": [{"bone": {"ref": "Spine"}, "mesh": "Capsule", "scale": [0.5, 0.5, 0.5]},
                      {"bone": {"ref": "Spine/Head"}, "mesh": "Sphere"}]}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "startSpeed": [1, 3], "startLifetime": 0.5,
            "stopAction": "Deactivate", "bursts": [{"time": 0, "count": 8}]}]},
        {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 40, "clearFlags": "SolidColor",
            "targetTexture": {"size": [64, 32]}}]}]})");
    // On failure the last log entry is printed, since the null result does not say which field was
    // refused.
    ASSERT_NE(root, nullptr) << (log.Entries().empty() ? "" : log.Entries().back().message);
    auto* body = root->GetTransform().Find("Body")->Object().GetComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    // A pointer comparison: the name Cube must give the shared box mesh, not a new one with the
    // same shape.
    EXPECT_EQ(body->mesh, Mesh::Box());
    ASSERT_TRUE(body->SharedMaterial());
    // The name comes from the file, as the JSON itself holds none.
    EXPECT_EQ(body->SharedMaterial()->name, "Enemy_Red");
    EXPECT_EQ(body->SharedMaterial()->Color(), glm::vec4(1, 0, 0, 1));
    auto* fin = root->GetTransform().Find("Fin")->Object().GetComponent<MeshRenderer>();
    ASSERT_TRUE(fin->mesh);
    EXPECT_EQ(fin->mesh->TriangleCount(), 1u);

    auto* skin = root->GetTransform().Find("Skin")->Object().GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(skin->parts.size(), 2u);
    SceneObject* head = &root->GetTransform().Find("Spine/Head")->Object();
    // The reference is a path from the template's root, although the component using it sits on
    // Skin. It must resolve to the object inside this instance.
    EXPECT_EQ(skin->parts[1].bone.Get(), head);
    // Parts follow their bones: moving the spine moves both parts and the bounds.
    root->GetTransform().Find("Spine")->SetPosition({5, 1, 0});
    Bounds b = skin->WorldBounds();
    // The spine is at y 1 and the head 0.5 above it, and the sphere adds its radius of 0.5, giving
    // 2. The capsule, 2 high and scaled by half, reaches only 1.5.
    EXPECT_NEAR(b.max.y, 1 + 0.5f + 0.5f, 1e-4f) << "the head sphere's top";
    EXPECT_NEAR(b.Center().x, 5, 1e-4f);
    DrawList list;
    skin->CollectDraws(list);
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].material, list.meshes[1].material) << "one material over every part";
    // A material swap recolours every part.
    auto dead = std::make_shared<Material>("Toon", "Enemy_Dead");
    skin->SetSharedMaterial(dead);
    // Emptied first, so that entries 0 and 1 below come from the second collection and not from
    // before the swap.
    list.Clear();
    skin->CollectDraws(list);
    EXPECT_EQ(list.meshes[0].material, dead.get());
    EXPECT_EQ(list.meshes[1].material, dead.get());

    auto* ps = root->GetTransform().Find("Sparks")->Object().GetComponent<ParticleSystem>();
    // A pair fills min and max in order. A single number, as in startLifetime, sets max as well.
    EXPECT_EQ(ps->startSpeed.min, 1);
    EXPECT_EQ(ps->startSpeed.max, 3);
    EXPECT_EQ(ps->startLifetime.max, 0.5f);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Deactivate);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 8);
    auto* cam = root->GetTransform().Find("Cam")->Object().GetComponent<Camera>();
    EXPECT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->Width(), 64);
}

// A bad field must fail the whole template: Build returns null and nothing is half made. Only a
// fragment of the message is matched, so the text around it may change freely.
TEST_F(RenderAssets, BadRenderFieldsFailTheTemplateWithTheReason) {
    struct Case {
        const char* component;
        const char* fragment;
    } cases[] = {
        {R"({"type": "MeshRenderer", "mesh": {"primitive": "Teapot"}})", "unknown primitive 'Teapot'"},
        {R"({"type": "MeshRenderer", "material": {"asset": "Materials/Missing"}})", "Materials/Missing"},
        {R"({"type": "Camera", "clearFlags": "Sky"})", "expected one of Skybox, SolidColor, Depth, Nothing"},
        {R"({"type": "ParticleSystem", "startSpeed": "fast"})", "expected a number or [min, max]"},
        {R"({"type": "Camera", "targetTexture": {"size": [0, 10]}})", "sides 1..8192"},
    };
    for (const Case& c : cases) {
        // Errors from the row before would otherwise still be there to match.
        log.Clear();
        SceneObject* o = Build(std::string(R"({"name": "X", "components": [)") + c.component + "]}");
        EXPECT_EQ(o, nullptr) << c.component;
        EXPECT_TRUE(log.HasContaining(LogType::Error, c.fragment)) << c.component;
    }
}

// The two loaders fail differently. A broken material still yields an object, in the loud colour,
// so whatever uses it stays visible; a broken mesh yields null. Both log the reason.
TEST_F(RenderAssets, BrokenMaterialsDrawMagentaAndBrokenMeshesAreNotLoaded) {
    // Wrong types used to throw out of the loader and end the game.
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    } cases[] = {
        {"Blend", R"({"blend": "Screen"})",
         "Material 'Materials/Blend' (Blend.mat.json): \"blend\" must be Opaque, Alpha or Additive; it is "
         "drawn magenta until the file is fixed"},
        {"Shader", R"({"shader": 3})",
         "Material 'Materials/Shader' (Shader.mat.json): \"shader\" must be a shader name such as \"Toon\" "
         "or \"Unlit\"; it is drawn magenta until the file is fixed"},
        {"Truncated", R"({"properties": {"_Color": [1, 0)",
         "Material 'Materials/Truncated' (Truncated.mat.json): not a JSON object; it is drawn magenta until "
         "the file is fixed"},
    };
    for (const Case& c : cases) {
        log.Clear();
        dir.Write(std::string("Materials/") + c.file + ".mat.json", c.text);
        auto m = Resources::Load<Material>(std::string("Materials/") + c.file);
        ASSERT_TRUE(m) << c.file;
        EXPECT_EQ(m->Color(), Material::kLoudColor) << c.file;
        EXPECT_EQ(m->name, c.file);
        EXPECT_TRUE(log.Has(LogType::Error, c.error)) << c.file;
        // Exactly one error: the fault must not be reported again by another layer on its way up.
        EXPECT_EQ(log.Count(LogType::Error), 1) << c.file;
    }

    // A renderer naming a broken material still builds: the level plays, magenta.
    SceneObject* o = Build(
        R"({"name": "X", "components": [{"type": "MeshRenderer", "mesh": "Cube", "material": {"asset": "Materials/Shader"}}]})");
    // Materials/Shader is the broken file from the table above. Compare a missing material file,
    // which makes the template fail.
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetComponent<MeshRenderer>()->SharedMaterial()->Color(), Material::kLoudColor);

    // There is one position, so 0 is the only valid index.
    dir.Write("Meshes/Bad.mesh.json", R"({"positions": [0,0,0], "indices": [0,0,9]})");
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Bad"), nullptr);
    EXPECT_TRUE(log.HasContaining(LogType::Error, "index 9 is past the last position (1)"));
}

TEST_F(RenderAssets, SpritesLoadFromPngWithAnOptionalBorderFile) {
    // 8 by 4 opaque white pixels of 4 bytes each. The 32 passed to the writer is the length of one
    // row, 8 * 4.
    std::vector<uint8_t> px(8 * 4 * 4, 255);
    // The PNG writer opens the path directly and does not create folders.
    std::filesystem::create_directories(dir.path / "HandImages/Big");
    ASSERT_TRUE(
        stbi_write_png((dir.path / "HandImages/Big/HandPunch.png").string().c_str(), 8, 4, 4, px.data(), 32));
    // Found by its name: the same path as the image, ending in .sprite.json.
    dir.Write("HandImages/Big/HandPunch.sprite.json", R"({"border": [2, 1, 2, 1]})");
    auto sprite = Resources::Load<Sprite>("HandImages/Big/HandPunch");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "HandPunch");
    EXPECT_EQ(sprite->Size(), glm::vec2(8, 4));
    // The order is left, bottom, right, top.
    EXPECT_EQ(sprite->border, glm::vec4(2, 1, 2, 1));
    dir.Write("HandImages/Big/Broken.png", "not a png");
    EXPECT_EQ(Resources::Load<Sprite>("HandImages/Big/Broken"), nullptr);
    EXPECT_TRUE(log.HasContaining(LogType::Error, "Texture: cannot decode"));

    // A bad settings file is reported by field and ignored: the sprite still loads, plain.
    ASSERT_TRUE(
        stbi_write_png((dir.path / "HandImages/Big/HandGrab.png").string().c_str(), 8, 4, 4, px.data(), 32));
    dir.Write("HandImages/Big/HandGrab.sprite.json", R"({"border": [2, 1, 2, 1], "filter": 3})");
    log.Clear();
    auto plain = Resources::Load<Sprite>("HandImages/Big/HandGrab");
    ASSERT_TRUE(plain);
    // The border in this file is valid, but the bad filter beside it discards the whole file, so
    // the border stays at zero.
    EXPECT_EQ(plain->border, glm::vec4(0));
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "Sprite 'HandImages/Big/HandGrab': HandGrab.sprite.json: \"filter\": expected \"Point\" or "
                "\"Bilinear\"; the settings file is ignored"));
}

// Settings apply all or nothing. In the row with a good border and pixelsPerUnit 0 the border must
// stay zero, so values cannot be stored until the whole document has been checked.
TEST(SpriteSettings, BadValuesNameTheFieldAndChangeNothing) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"filter": 3})", "\"filter\": expected \"Point\" or \"Bilinear\""},
        {R"({"border": 4})", "\"border\": expected [left, bottom, right, top] in pixels"},
        {R"({"border": [1, "2", 3, 4]})", "\"border\": expected 4 numbers of pixels, 0 or more"},
        {R"({"border": [1, 2, 3, 1e300]})", "\"border\": expected 4 numbers of pixels, 0 or more"},
        {R"({"border": [1, 2, 3, 4], "pixelsPerUnit": 0})", "\"pixelsPerUnit\": expected a number above 0"},
        {R"({"pixelsPerUnit": "many"})", "\"pixelsPerUnit\": expected a number above 0"},
    };
    for (const Case& c : cases) {
        // New objects for each row, so a value that slipped through in one cannot affect the next.
        Sprite sprite;
        FilterMode filter = FilterMode::Bilinear;
        EXPECT_EQ(Sprite::ApplySettings(c.json, sprite, filter), c.error) << c.json;
        EXPECT_EQ(sprite.border, glm::vec4(0)) << c.json;
        EXPECT_EQ(sprite.pixelsPerUnit, 100) << c.json;
        EXPECT_EQ(filter, FilterMode::Bilinear) << c.json;
    }
    // The good case changes all three values away from their defaults, which shows that the checks
    // above would notice a write.
    Sprite sprite;
    FilterMode filter = FilterMode::Bilinear;
    EXPECT_EQ(Sprite::ApplySettings(R"({"border": [1, 2, 3, 4], "pixelsPerUnit": 50, "filter": "Point"})",
                                    sprite, filter),
              "");
    EXPECT_EQ(sprite.border, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(sprite.pixelsPerUnit, 50);
    EXPECT_EQ(filter, FilterMode::Point);
}

// Three images that must be refused with a reason: sides that are too large, a chunk longer than
// the file, and damaged pixel data. The first two messages are compared in full, so they also show
// which check did the refusing.
TEST(TextureDecode, RefusesImagesThatClaimHugeSidesBeforeAllocating) {
    // A 1-pixel PNG whose header is rewritten to claim 9000 x 9000 pixels.
    std::vector<uint8_t> px(4, 255);
    std::vector<uint8_t> bytes;
    // The writer hands its output to this callback, possibly in several pieces, so the bytes are
    // appended. The context pointer is the bytes vector.
    ASSERT_TRUE(stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            auto* b = static_cast<uint8_t*>(data);
            static_cast<std::vector<uint8_t>*>(out)->insert(static_cast<std::vector<uint8_t>*>(out)->end(), b,
                                                            b + size);
        },
        &bytes, 1, 1, 4, px.data(), 4));
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so the width is at byte 16 and the height at byte 20.
    for (int offset : {16, 20}) {  // IHDR width and height, big-endian
        bytes[offset] = 0;
        bytes[offset + 1] = 0;
        // 0x2328 is 9000, above the limit of 8192. The chunk's checksum is left as it was, so the
        // message expected below must come from the size check.
        bytes[offset + 2] = 0x23;
        bytes[offset + 3] = 0x28;
    }
    std::string error;
    EXPECT_EQ(Texture::Decode(bytes, "Huge", error), nullptr);
    EXPECT_EQ(error, "the image is 9000x9000 pixels; sides must be 1..8192");

    // A small image followed by a pixel chunk that claims 1.8 GB: the decoder would reserve it all.
    std::vector<uint8_t> greedy(bytes.begin(), bytes.begin() + 33);  // signature and header chunk
    // Both sides go back to 1, so the size check passes and the refusal has to come from the chunk
    // length.
    for (int offset : {16, 20}) greedy[offset + 2] = 0, greedy[offset + 3] = 1;
    // The first four bytes are the chunk length, big-endian: 0x6c696e00 is 1818848768, the number
    // in the message. After the chunk type only two bytes of data follow.
    for (uint8_t b : {0x6c, 0x69, 0x6e, 0x00, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c}) greedy.push_back(b);
    error.clear();
    EXPECT_EQ(Texture::Decode(greedy, "Greedy", error), nullptr);
    EXPECT_EQ(error, "a PNG chunk claims 1818848768 bytes past the end of the file");

    // A 2x2 PNG with a damaged pixel chunk: the decoder gives no reason of its own.
    const std::vector<uint8_t> damaged = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00,
        0x00, 0x00, 0x18, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0xff, 0xbf, 0x06,
        0xc3, 0x7f, 0x20, 0xb4, 0x01, 0x32, 0x6c, 0xfe, 0x03, 0x00, 0x4c, 0x02, 0x08, 0xc1, 0x51, 0x1a, 0xc6,
        0x9f, 0x00, 0x62, 0x6f, 0x72, 0x64, 0x65, 0x72, 0x44, 0xae, 0x42, 0x60, 0x82};
    error.clear();
    EXPECT_EQ(Texture::Decode(damaged, "Damaged", error), nullptr);
    // Only the presence of a message is required here, not its wording.
    EXPECT_FALSE(error.empty()) << "every refused image says why";
}

}  // namespace
}  // namespace engine
