// Mesh primitives, the mesh and material file formats, and material copies.

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Runs Mesh and Material through their public calls and compares the results with literal values.
// The primitive test works out each triangle's facing from its winding, not from the stored
// normals. The two format tests pass JSON text to FromJson: good documents, whose fields are read
// back, and a table of bad ones, each paired with the exact message FromJson must leave in the
// error string. The last test copies a material and then changes the copy.
TEST(Mesh, EveryPrimitiveFacesOutwardAndHasItsSize) {
    // A size of 0 marks a flat shape. The facing check below picks its outward direction from that
    // zero, so a new flat row must keep it exact.
    struct Case {
        const char* name;
        glm::vec3 size;
    } cases[] = {{"Cube", {1, 1, 1}}, {"Sphere", {1, 1, 1}},  {"Capsule", {1, 2, 1}}, {"Cylinder", {1, 2, 1}},
                 {"Cone", {1, 1, 1}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}}};
    for (const Case& c : cases) {
        auto mesh = Mesh::Primitive(c.name);
        ASSERT_TRUE(mesh) << c.name;
        const MeshData& d = mesh->Data();
        ASSERT_EQ(d.normals.size(), d.positions.size()) << c.name;
        // The triangle loop reads t, t + 1 and t + 2, so a stray index at the end would run past
        // the array.
        ASSERT_EQ(d.indices.size() % 3, 0u);
        glm::vec3 size = mesh->GetBounds().Size();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 0.02f) << c.name << " axis " << i;
        glm::vec3 centre = mesh->GetBounds().Center();
        int inward = 0;
        for (size_t t = 0; t < d.indices.size(); t += 3) {
            glm::vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                      cc = d.positions[d.indices[t + 2]];
            // The order of the corners sets the sign of this cross product, so swapping any two
            // corners turns the triangle round.
            glm::vec3 n = glm::cross(b - a, cc - a);
            // A triangle without area has a zero cross product, which the test below would count
            // as inward.
            if (glm::length(n) < 1e-9f) continue;  // pole slivers
            // From the middle of the bounds to the middle of the triangle. This points outward
            // because the solid shapes in the table are convex; a shape with a hollow would need
            // another test.
            glm::vec3 outward = (a + b + cc) / 3.0f - centre;
            // In a flat mesh that vector lies in the plane itself, so its dot product with the
            // normal would be 0 and every triangle would fail. A fixed direction replaces it.
            if (c.size.y == 0) outward = glm::vec3(0, 1, 0);   // flat plane faces up
            if (c.size.z == 0) outward = glm::vec3(0, 0, -1);  // quad faces -Z
            if (glm::dot(n, outward) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << c.name << " has triangles turned inwards";
    }
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);
}

TEST(Mesh, JsonFormatLoadsAndRefusesBadFiles) {
    std::string error;
    // With the order 0, 2, 1 the edges are (0,1,0) and (1,0,0). Their cross product is (0,0,-1),
    // which is the computed normal expected below.
    auto m = Mesh::FromJson(R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,2,1]})", "Tri", &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->name, "Tri");
    EXPECT_EQ(m->TriangleCount(), 1u);
    ASSERT_EQ(m->Data().normals.size(), 3u) << "normals are computed when missing";
    EXPECT_NEAR(m->Data().normals[0].z, -1, 1e-5f);

    // Messages are compared whole, so rewording one in the loader means changing it here too. The
    // index row has three positions, so 2 is the last valid index and 3 is refused. 1e300 fits a
    // double but not a float, so it counts as not finite.
    struct Bad {
        const char* text;
        const char* reason;
    } bad[] = {
        {"[1,2]", "not a JSON object"},
        {R"({"indices": [0,1,2]})", "\"positions\" is missing or empty"},
        {R"({"positions": [0,0], "indices": [0,0,0]})",
         "\"positions\" must be a flat array of 3-number groups"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1]})",
         "\"indices\" must be a non-empty array of triangles (a multiple of 3)"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,3]})",
         "index 3 is past the last position (3)"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0,1,-1]})",
         "\"indices\" holds a value that is not a whole number"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "uvs": [0,0], "indices": [0,1,2]})",
         "\"normals\", \"uvs\" and \"colors\" need one entry per position"},
        {R"({"positions": [0,0,"x", 1,0,0, 0,1,0], "indices": [0,1,2]})",
         "\"positions\" holds a value that is not a finite number"},
        {R"({"positions": [0,0,1e300, 1,0,0, 0,1,0], "indices": [0,1,2]})",
         "\"positions\" holds a value that is not a finite number"},
        {R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1, 0,0,0, 0,0,1], "indices": [0,1,2]})",
         "normal 1 has no direction (length 0)"},
    };
    // Normals computed for a triangle near the float limit still have length 1.
    auto huge =
        Mesh::FromJson(R"({"positions": [0,0,0, 1e38,0,0, 0,1e38,0], "indices": [0,1,2]})", "Huge", &error);
    // The raw cross product of these edges is about 1e76, far above the float limit of about
    // 3.4e38. Without scaling or wider arithmetic the normal would not come out with length 1.
    ASSERT_TRUE(huge) << error;
    EXPECT_NEAR(glm::length(huge->Data().normals[0]), 1, 1e-5f);

    for (const Bad& b : bad) {
        // Cleared so that a message left by the row before cannot satisfy this one.
        error.clear();
        EXPECT_EQ(Mesh::FromJson(b.text, "Bad", &error), nullptr) << b.text;
        EXPECT_EQ(error, b.reason) << b.text;
    }
}

TEST(Material, JsonFormatReadsPropertiesAndRefusesBadValues) {
    std::string error;
    // Knows a single path and answers null for the others, which is how the missing texture row
    // below gets its failure.
    auto loadTexture = [](const std::string& path) -> std::shared_ptr<const Texture> {
        return path == "Textures/Dot" ? Texture::White() : nullptr;
    };
    auto m = Material::FromJson(R"({"shader": "Unlit", "blend": "Alpha", "cull": "Off",
        "properties": {"_Color": [1, 0.5, 0], "_Ratio": 0.25, "_MainTex": "Textures/Dot",
                       "_SpotLightIntensities": {"floats": [1, 2]}, "_SpotLightColors": [[1,0,0,1],[0,1,0]]}})",
                                "Glass", &error, loadTexture);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->Shader(), "Unlit");
    EXPECT_EQ(m->blend, BlendMode::Alpha);
    // The JSON gives neither a queue nor zWrite: both this value and the disabled depth write
    // follow from the Alpha blend.
    EXPECT_EQ(m->renderQueue, 3000) << "blended materials draw with the transparent queue";
    EXPECT_FALSE(m->zWrite);
    EXPECT_TRUE(m->zTest) << "depth tested unless a material turns it off";
    EXPECT_EQ(m->cull, CullMode::Off);
    // No texture callback is passed here; a material that names no texture loads without one.
    auto marker = Material::FromJson(R"({"shader": "Unlit", "zTest": false})", "Marker", &error);
    ASSERT_TRUE(marker) << error;
    EXPECT_FALSE(marker->zTest);
    EXPECT_FALSE(Material(*marker).zTest) << "copies keep it";
    // A colour of three numbers gets alpha 1. The second entry of _SpotLightColors, [0,1,0], is
    // filled up the same way.
    EXPECT_EQ(m->Color(), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Ratio"), 0.25f);
    EXPECT_EQ(m->MainTexture(), Texture::White());
    EXPECT_EQ(m->floatArrays.at("_SpotLightIntensities").size(), 2u);
    EXPECT_EQ(m->vectorArrays.at("_SpotLightColors")[1], glm::vec4(0, 1, 0, 1));

    // One fault per row. 3000000000 is a whole number but exceeds the largest 32-bit int,
    // 2147483647, so it gets the same message as 1.5. A vector needs three or four numbers, so [1,
    // 2] matches none of the accepted forms.
    struct Bad {
        const char* text;
        const char* reason;
    } bad[] = {
        {R"({"blend": "Screen"})", "\"blend\" must be Opaque, Alpha or Additive"},
        {R"({"cull": 3})", "\"cull\" must be Back, Front or Off"},
        {R"({"queue": 1.5})", "\"queue\" must be a whole number"},
        {R"({"properties": {"_MainTex": "Textures/Missing"}})",
         "property \"_MainTex\": texture 'Textures/Missing' could not be loaded"},
        {R"({"properties": {"_Color": [1, 2]}})",
         "property \"_Color\": expected a number, [r,g,b(,a)], a texture path, {\"floats\": [...]} or a list "
         "of vectors"},
        {R"({"zWrite": "yes"})", "\"zWrite\" must be true or false"},
        {R"({"zTest": 0})", "\"zTest\" must be true or false"},
        // Wrong types and numbers a float or int cannot hold: refused, never thrown or converted.
        {R"({"shader": 3})", "\"shader\" must be a shader name such as \"Toon\" or \"Unlit\""},
        {R"({"shader": ""})", "\"shader\" must be a shader name such as \"Toon\" or \"Unlit\""},
        {R"({"queue": 3000000000})", "\"queue\" must be a whole number"},
        {R"({"properties": {"_Ratio": 1e300}})", "property \"_Ratio\": not a finite number a float can hold"},
        {R"({"properties": {"_Color": [1, 1e300, 0]}})",
         "property \"_Color\": expected a number, [r,g,b(,a)], a texture path, {\"floats\": [...]} or a list "
         "of vectors"},
        {R"({"properties": {"_Weights": {"floats": [1, "2"]}}})",
         "property \"_Weights\": \"floats\" must hold finite numbers"},
    };
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_EQ(Material::FromJson(b.text, "Bad", &error, loadTexture), nullptr) << b.text;
        EXPECT_EQ(error, b.reason) << b.text;
    }
}

TEST(Material, CopiesKeepValuesButGetTheirOwnIdentity) {
    Material a("Toon", "Enemy_Red");
    a.SetColor("_ScreenColor", {0, 1, 0, 1});
    a.SetFloat("_Ratio", 1);
    Material b(a);
    EXPECT_NE(a.Id(), b.Id());
    EXPECT_EQ(b.name, "Enemy_Red") << "a copy keeps the name scripts read colours from";
    // Written to the copy and read back from the original: a shared property table would show -2
    // there.
    b.SetFloat("_Ratio", -2);
    EXPECT_FLOAT_EQ(a.GetFloat("_Ratio"), 1);
    EXPECT_EQ(b.GetColor("_ScreenColor"), glm::vec4(0, 1, 0, 1));
    // The fallback argument comes back for a property that was never set, and the next line checks
    // that asking did not create it.
    EXPECT_FLOAT_EQ(b.GetFloat("_Missing", 7), 7);
    EXPECT_FALSE(b.HasProperty("_Missing"));
}

}  // namespace
}  // namespace engine
