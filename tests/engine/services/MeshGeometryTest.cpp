/*
 * Checks the mesh geometry functions on plain vertex data, without a scene or renderer. Volume and
 * closedness are verified first on shapes with known answers, and the later tests then use them to
 * judge cuts and splits. A cut yields a front and a back piece, each with a body and a cap that
 * form a closed surface only together. No volume may be lost or gained beyond a small tolerance.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/services/MeshGeometry.h"
#include "tests/engine/services/TestMeshes.h"

namespace engine {
namespace {

using namespace test;

// Returns values from 0 up to 1 from a fixed seed, so runs are repeatable. The generator is shared
// by the tests in this file, so the numbers one test gets depend on how many were drawn before it.
float TestRandom() {
    static std::mt19937 rng(12345);
    return std::uniform_real_distribution<float>(0, 1)(rng);
}

// Every vertex of the piece lies behind (or within a millimetre of) the plane of each of its triangles.
bool IsConvex(const MeshData& m) {
    // Written as i + 2 < size because size - 2 would wrap around for an empty mesh. An empty mesh
    // counts as convex here.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                  c = m.positions[m.indices[i + 2]];
        // The normal points outwards by the winding of the triangle, so a positive distance below
        // means a vertex in front of the face. Its length is twice the triangle's area.
        glm::vec3 n = glm::cross(b - a, c - a);
        // Slivers along a cut have no reliable plane of their own.
        if (glm::length(n) < 1e-4f) continue;
        n = glm::normalize(n);
        for (auto& p : m.positions)
            if (glm::dot(p - a, n) > 1e-3f) return false;
    }
    return true;
}

TEST(MeshGeometry, VolumeAndClosedness) {
    // The arguments are two opposite corners, so the volume is 2 * 1 * 3 = 6 and the centroid's z
    // is 1.5.
    MeshData box = Box(glm::vec3(0), glm::vec3(2, 1, 3));
    EXPECT_NEAR(MeshVolume(box), 6, 1e-5f);
    EXPECT_TRUE(IsClosedMesh(box));
    EXPECT_NEAR(MeshCentroid(box).z, 1.5f, 1e-5f);
    MeshData sphere = Sphere(1, 24, 32);
    // The exact value is 4/3 pi. The faceted sphere comes out a little smaller, hence the wide
    // tolerance.
    EXPECT_NEAR(MeshVolume(sphere), 4.18879f, 0.1f);
    EXPECT_TRUE(IsClosedMesh(sphere)) << "collapsed pole triangles do not open it";
    EXPECT_NEAR(MeshVolume(LShape()), 3, 1e-5f);
    EXPECT_NEAR(MeshVolume(Ring()), 8, 1e-5f);
    EXPECT_TRUE(IsClosedMesh(Ring()));
    EXPECT_TRUE(IsClosedMesh(LShape()));

    MeshData open = box;
    // Drops the last triangle, which leaves edges with no neighbour.
    open.indices.resize(open.indices.size() - 3);
    EXPECT_FALSE(IsClosedMesh(open));
    MeshData flipped = box;
    std::swap(flipped.indices[0], flipped.indices[1]);
    EXPECT_FALSE(IsClosedMesh(flipped)) << "a flipped triangle breaks the orientation";
    // An empty mesh is not closed, so callers must leave out empty pieces before testing
    // closedness.
    EXPECT_FALSE(IsClosedMesh(MeshData{}));
}

TEST(MeshGeometry, CutsGiveTwoClosedPiecesThatKeepTheVolume) {
    struct Case {
        const char* name;
        MeshData mesh;
        glm::vec3 point, normal;
        // True when the plane passes through the inside, so both pieces must have geometry. It is
        // false where the plane only touches a corner or face, or misses. At y = 0.499 a slab only
        // 0.001 thick remains and must still be produced. The normals in the table are not unit
        // length, which CutMesh has to accept.
        bool bothSides;
    };
    const Case cases[] = {
        {"box through the middle", Box(), {0, 0, 0}, {0, 1, 0}, true},
        {"box at a slant", Box(), {0.1f, 0, -0.05f}, {1, 2, 3}, true},
        {"box through two opposite edges", Box(), {0, 0, 0}, {1, 1, 0}, true},
        {"box through a corner", Box(), {0.5f, 0.5f, 0.5f}, {1, 1, 1}, false},
        {"box along a face", Box(), {0, 0.5f, 0}, {0, 1, 0}, false},
        {"box missed", Box(), {0, 5, 0}, {0, 1, 0}, false},
        {"box near a face", Box(), {0, 0.499f, 0}, {0, 1, 0}, true},
        {"sphere off centre", Sphere(), {0.2f, 0.3f, 0}, {0.3f, -1, 0.5f}, true},
        {"sphere through its poles", Sphere(), {0, 0, 0}, {1, 0, 0}, true},
        {"L through both legs", LShape(), {0, 0.5f, 0}, {1, -1.5f, 0.2f}, true},
        {"L across its arms (two outlines)", LShape(), {0.5f, 0.5f, 0.5f}, {1, 1, 0}, true},
        {"ring through its hole (a holed section)", Ring(), {0, 0, 0.5f}, {0, 0, 1}, true},
        {"ring at a slant through its hole", Ring(), {1.5f, 1.5f, 0.5f}, {0.2f, -0.3f, 1}, true},
    };
    for (const auto& c : cases) {
        float original = MeshVolume(c.mesh);
        MeshCut cut = CutMesh(c.mesh, c.point, c.normal);
        float front = PieceVolume(cut.front), back = PieceVolume(cut.back);
        EXPECT_NEAR(front + back, original, std::abs(original) * 0.01f) << c.name;
        // Rounding may push an empty or very thin piece slightly below zero; a clearly negative
        // volume would mean reversed triangles.
        EXPECT_GE(front, -1e-4f) << c.name;
        EXPECT_GE(back, -1e-4f) << c.name;
        for (const MeshPiece* piece : {&cut.front, &cut.back}) {
            // A plane that misses leaves one side empty, and an empty mesh would fail the
            // closedness check.
            if (piece->body.indices.empty()) continue;
            EXPECT_TRUE(IsClosedMesh({&piece->body, &piece->cap})) << c.name;
        }
        if (c.bothSides) {
            EXPECT_FALSE(cut.front.body.indices.empty()) << c.name;
            EXPECT_FALSE(cut.back.body.indices.empty()) << c.name;
            EXPECT_FALSE(cut.front.cap.indices.empty()) << c.name;
            // The front piece lies on the side the normal points to, so its cap must face the
            // opposite way.
            for (auto& n : cut.front.cap.normals)
                EXPECT_LT(glm::dot(n, c.normal), 0) << c.name << ": cap faces out";
        }
    }
}

TEST(MeshGeometry, CutsKeepAttributesAlongTheSection) {
    MeshData box = Box();
    MeshCut cut = CutMesh(box, {0, 0.25f, 0}, {0, 1, 0});
    ASSERT_EQ(cut.front.body.normals.size(), cut.front.body.positions.size());
    ASSERT_EQ(cut.front.body.uvs.size(), cut.front.body.positions.size());
    for (size_t i = 0; i < cut.front.body.positions.size(); ++i) {
        // Looks only at vertices on the section at y = 0.25. They sit on the upright side faces,
        // whose normals have no y part.
        if (std::abs(cut.front.body.positions[i].y - 0.25f) > 1e-5f) continue;
        // New vertices on a side face keep that face's normal, and their uv lies between the corners'.
        EXPECT_NEAR(std::abs(cut.front.body.normals[i].y), 0, 1e-5f);
        EXPECT_GE(cut.front.body.uvs[i].x, 0);
        EXPECT_LE(cut.front.body.uvs[i].x, 1);
    }
    // The front piece is the top of the unit box, from y = 0.25 to 0.5.
    EXPECT_NEAR(PieceVolume(cut.front), 0.25f, 1e-5f);
}

TEST(MeshGeometry, RepeatedCutsStayClosed) {
    // The slicing gimmick cuts every piece again, three levels deep: up to eight pieces.
    std::vector<MeshPiece> pieces{{Sphere(), {}}};
    for (int depth = 0; depth < 3; ++depth) {
        std::vector<MeshPiece> next;
        for (auto& p : pieces) {
            // The components are never negative and 0.1 is added to each below, so the normal
            // cannot have zero length.
            glm::vec3 n(TestRandom(), TestRandom(), TestRandom());
            // Cutting through the centroid puts material on both sides, so each level doubles the
            // count: 1, 2, 4, 8. The body and cap are merged first because the centroid belongs to
            // the whole piece.
            MeshCut cut = CutPiece(p, MeshCentroid(MergePiece(p)), n + glm::vec3(0.1f));
            for (MeshPiece* q : {&cut.front, &cut.back})
                if (!q->body.indices.empty()) next.push_back(std::move(*q));
        }
        pieces = std::move(next);
    }
    EXPECT_EQ(pieces.size(), 8u);
    float total = 0;
    for (auto& p : pieces) {
        total += PieceVolume(p);
        EXPECT_TRUE(IsClosedMesh({&p.body, &p.cap}));
    }
    EXPECT_NEAR(total, MeshVolume(Sphere()), MeshVolume(Sphere()) * 0.01f);
}

TEST(MeshGeometry, SplitMakesConvexFragmentsOfTheWholeVolume) {
    for (int count : {8, 12, 24}) {
        MeshData sphere = Sphere(0.5f);
        // The random source is passed in, so the test controls the split and can repeat it.
        auto pieces = SplitMesh(sphere, count, TestRandom);
        ASSERT_EQ(static_cast<int>(pieces.size()), count);
        float total = 0;
        for (auto& p : pieces) {
            total += PieceVolume(p);
            EXPECT_TRUE(IsClosedMesh({&p.body, &p.cap}));
            // A sphere is convex and plane cuts keep it so. The cap has to be merged in, as it is
            // one of the faces being checked.
            EXPECT_TRUE(IsConvex(MergePiece(p)));
        }
        EXPECT_NEAR(total, MeshVolume(sphere), MeshVolume(sphere) * 0.05f) << count << " fragments";
    }
    // A long box checks an uneven shape: the volume 4 * 1 * 1 must be kept within 1%.
    auto boxes = SplitMesh(Box(glm::vec3(0), glm::vec3(4, 1, 1)), 10, TestRandom);
    float total = 0;
    for (auto& p : boxes) total += PieceVolume(p);
    EXPECT_NEAR(total, 4, 0.04f);
}

}  // namespace
}  // namespace engine
