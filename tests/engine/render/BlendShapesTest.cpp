// Blend shapes: weights limited to 0..100, offsets blended in proportion, the mesh format's shapes,
// and renderers drawing their deformed copy.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/BlendShapes.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

// One triangle with two shapes: "Up" lifts vertex 0 by 2, "Out" pushes every vertex 1 along x.
MeshData Triangle() {
    MeshData d;
    d.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    d.indices = {0, 2, 1};
    // Each shape holds one offset per vertex. The last list is left empty in both.
    d.blendShapes = {{"Up", {{0, 2, 0}, {0, 0, 0}, {0, 0, 0}}, {}},
                     {"Out", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {}}};
    return d;
}

TEST(BlendShapes, OffsetsAreBlendedByClampedWeight) {
    // Expected positions of the first two vertices. For weights 25 and 100, vertex 0 rises by 0.25
    // * 2 = 0.5 and moves 1 along x, while vertex 1 only goes from x 1 to 2. Shapes without a
    // weight count as 0.
    struct Case {
        std::vector<float> weights;
        glm::vec3 vertex0;
        glm::vec3 vertex1;
    } cases[] = {
        {{}, {0, 0, 0}, {1, 0, 0}},
        {{0, 0}, {0, 0, 0}, {1, 0, 0}},
        {{50}, {0, 1, 0}, {1, 0, 0}},
        {{100}, {0, 2, 0}, {1, 0, 0}},
        {{25, 100}, {1, 0.5f, 0}, {2, 0, 0}},
        {{150, -40}, {0, 2, 0}, {1, 0, 0}},          // past the ends: full and none
        {{0, 50, 100}, {0.5f, 0, 0}, {1.5f, 0, 0}},  // a weight past the shapes is ignored
    };
    const MeshData base = Triangle();
    for (const Case& c : cases) {
        MeshData out = ApplyBlendShapes(base, c.weights);
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        // The index runs over x, y and z, not over the three vertices.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out.positions[0][i], c.vertex0[i], 1e-5f);
            EXPECT_NEAR(out.positions[1][i], c.vertex1[i], 1e-5f);
        }
        // The result carries no shapes, so the offsets already applied cannot be applied again.
        EXPECT_TRUE(out.blendShapes.empty());
        // The base triangle has no normals, yet the blended mesh must come back with one per
        // position.
        EXPECT_EQ(out.normals.size(), out.positions.size());
    }
}

TEST(BlendShapes, WeightsAreLimitedAndBadOnesRefused) {
    // The same object is used for all the cases, so each set works on what the earlier ones left
    // behind.
    BlendShapeWeights w;
    struct Case {
        int index;
        float weight;
        float stored;
    } cases[] = {{0, 40, 40}, {0, 130, 100}, {0, -5, 0}, {3, 12.5f, 12.5f}, {2, 100, 100}};
    for (const Case& c : cases) {
        w.Set(c.index, c.weight);
        EXPECT_FLOAT_EQ(w.Get(c.index), c.stored) << c.index << " " << c.weight;
    }
    // Index 1 was never set, although 2 and 3 were, so the gap reads as 0. An index beyond the
    // stored weights does too.
    EXPECT_FLOAT_EQ(w.Get(1), 0);
    EXPECT_FLOAT_EQ(w.Get(9), 0);
    LogCapture log;
    w.Set(-1, 10);
    // NaN cannot be limited to a range, so it is refused like the negative index. Each logs one
    // error, and the stored 12.5 stays.
    w.Set(3, std::nanf(""));
    EXPECT_EQ(log.Count(LogType::Error), 2);
    EXPECT_FLOAT_EQ(w.Get(3), 12.5f);
}

TEST(BlendShapes, MeshFormatReadsShapesAndNamesMistakes) {
    // Ends right after the "blendShapes" key, so whatever is appended must supply the value and
    // the closing brace.
    const std::string head = R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0,2,1], "blendShapes": )";
    std::string error;
    auto mesh =
        Mesh::FromJson(head + R"([{"name": "Open", "positions": [0,1,0, 0,0,0, 0,0,0]}]})", "m", &error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->Data().blendShapes.size(), 1u);
    EXPECT_EQ(mesh->Data().blendShapes[0].name, "Open");
    EXPECT_EQ(mesh->Data().blendShapes[0].deltaPositions[0], glm::vec3(0, 1, 0));

    // Three positions need 3 * 3 = 9 numbers per list. The full message is compared, so a change
    // of wording must be made here as well.
    struct Case {
        const char* shapes;
        const char* error;
    } bad[] = {
        {R"({"name": "Open"})", "blend shape 0 needs \"positions\" (one x,y,z offset per position)"},
        {R"([{"positions": [0,1,0]}])", "blend shape 0 \"positions\" needs 9 numbers (x,y,z per position)"},
        {R"([{"positions": [0,0,0, 0,0,0, 0,0,0], "normals": [1]}])",
         "blend shape 0 \"normals\" needs 9 numbers (x,y,z per position)"},
        {R"([{"positions": [0,0,0, 0,0,0, 0,0,"x"]}])",
         "blend shape 0 \"positions\" holds a value that is not a finite number"},
    };
    for (const Case& c : bad) {
        std::string text = head + c.shapes + "}";
        // The row that is a bare object is wrapped in an array, so it fails for its missing
        // positions and not for the wrong outer type.
        if (std::string(c.shapes).front() == '{') text = head + "[" + c.shapes + "]}";
        // Cleared so that a message left from the previous row cannot pass for this one.
        error.clear();
        EXPECT_FALSE(Mesh::FromJson(text, "m", &error)) << c.shapes;
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FALSE(Mesh::FromJson(head + R"("Open"})", "m", &error));
    EXPECT_EQ(error, "\"blendShapes\" must be an array of {\"name\", \"positions\"} objects");
}

TEST(BlendShapes, RenderersDrawTheirOwnDeformedCopy) {
    Scene scene;
    auto shared = std::make_shared<const Mesh>(Triangle(), "tri");
    auto& a = *scene.CreateObject("A")->AddComponent<MeshRenderer>();
    auto& b = *scene.CreateObject("B")->AddComponent<MeshRenderer>();
    // Both renderers point to one mesh, so a deformation written into it would show in the other's
    // bounds.
    a.mesh = b.mesh = shared;
    EXPECT_EQ(a.BlendShapeCount(), 2);
    a.SetBlendShapeWeight(0, 100);
    EXPECT_NEAR(a.WorldBounds().max.y, 2, 1e-5f);
    EXPECT_NEAR(b.WorldBounds().max.y, 0, 1e-5f);  // the shared mesh is untouched
    // With no weights set there is nothing to deform, and the shared mesh itself is returned
    // rather than a copy.
    EXPECT_EQ(&b.blendShapes.MeshFor(shared), shared.get());
    a.SetBlendShapeWeight(0, 50);
    EXPECT_NEAR(a.WorldBounds().max.y, 1, 1e-5f);  // rebuilt after a change

    auto& body = *scene.CreateObject("Body")->AddComponent<SkinnedMeshRenderer>();
    body.parts.push_back({{}, shared});
    body.parts.push_back({{}, Mesh::Box()});  // a part without shapes keeps its mesh
    // The count is 2 although the second part, the box, has no shapes.
    EXPECT_EQ(body.BlendShapeCount(), 2);
    body.SetBlendShapeWeight(1, 100);
    // "Out" at full weight moves the vertex at x 1 to x 2, so the combined bounds must include the
    // deformed part.
    EXPECT_NEAR(body.WorldBounds().max.x, 2, 1e-5f);
    EXPECT_EQ(&body.blendShapes.MeshFor(body.parts[1].mesh), body.parts[1].mesh.get());
}

}  // namespace
}  // namespace engine
