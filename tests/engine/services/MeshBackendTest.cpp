/*
 * Shatters and cuts a prop that has a real MeshRenderer and checks the scene objects that result.
 * Prop builds a unit box, MeshShatter or MeshCutter turns it into a list of pieces, and each piece
 * is inspected through its components. A piece's surface is divided between its own mesh and that
 * of its "Cap" child, so the volumes of both are added before comparing with the box.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/MeshCutter.h"
#include "engine/services/MeshGeometry.h"
#include "engine/services/MeshShatter.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

using test::SceneFixture;

// The default backend: real mesh renderers, caps on a "Cap" child, bodies with convex colliders.
struct MeshBackendTest : ::testing::Test {
    SceneFixture f;
    // Kept in the fixture so that tests can check by pointer that pieces still use this very
    // material.
    std::shared_ptr<const Material> paint = std::make_shared<Material>("Toon", "Paint");
    SceneObject* Prop(std::shared_ptr<const Mesh> mesh) {
        SceneObject* o = f.scene->CreateObject("Crate");
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->SetSharedMaterial(paint);
        return o;
    }
};

TEST_F(MeshBackendTest, ShatteredFragmentsDrawInThePropsMaterialAndFly) {
    // Shattering draws on Random, so the seed is set first to make the fragments the same in each
    // run.
    Random::InitState(5);
    SceneObject* crate = Prop(Mesh::Box());
    crate->GetTransform().SetPosition({0, 2, 0});
    auto fragments = MeshShatter::Shatter(*crate);
    // Stops the test here if the count is wrong, as fragments[0] is used further down.
    ASSERT_EQ(fragments.size(), 12u);
    float volume = 0;
    for (SceneObject* frag : fragments) {
        auto* r = frag->GetComponent<MeshRenderer>();
        ASSERT_TRUE(r && r->mesh);
        EXPECT_EQ(r->SharedMaterial(), paint);
        volume += MeshVolume(r->mesh->Data());
        if (Transform* cap = frag->GetTransform().Find("Cap")) {
            auto* cr = cap->Object().GetComponent<MeshRenderer>();
            ASSERT_TRUE(cr && cr->mesh);
            volume += MeshVolume(cr->mesh->Data());
        }
        EXPECT_TRUE(frag->GetComponent<MeshCollider>());
        ASSERT_TRUE(frag->GetComponent<RigidBody>());
    }
    EXPECT_NEAR(volume, 1, 0.05f) << "the unit box's volume, within 5%";
    glm::vec3 before = fragments[0]->GetTransform().Position();
    // Lets physics run for 0.2 seconds; a fragment without an initial push would hardly leave its
    // place.
    f.Simulate(0.2f);
    EXPECT_GT(glm::length(fragments[0]->GetTransform().Position() - before), 0.1f) << "fragments fly";
    MeshShatter::DeactivateAllFragments();
    EXPECT_EQ(MeshShatter::ActiveFragments(*f.scene), 0);
}

TEST_F(MeshBackendTest, CutPiecesCarryTheCapMaterialAndCutAgainCleanly) {
    SceneObject* crate = Prop(Mesh::Box());
    auto capPaint = std::make_shared<Material>("Toon", "Inside");
    auto pieces = MeshCutter::Cut(*crate, {0, 0.1f, 0}, {0, 1, 0}, capPaint);
    ASSERT_EQ(pieces.size(), 2u);
    for (SceneObject* p : pieces) {
        Transform* cap = p->GetTransform().Find("Cap");
        ASSERT_TRUE(cap);
        EXPECT_EQ(cap->Object().GetComponent<MeshRenderer>()->SharedMaterial(), capPaint);
        EXPECT_EQ(p->GetComponent<MeshRenderer>()->SharedMaterial(), paint);
    }
    // The crate object itself lives on as the piece on the normal's side. It keeps y from 0.1 to
    // 0.5 of the unit box, so its volume is 1 * 1 * 0.4.
    EXPECT_NEAR(MeshVolume(crate->GetComponent<MeshRenderer>()->mesh->Data()) +
                    MeshVolume(crate->GetTransform().Find("Cap")->Object().GetComponent<MeshRenderer>()->mesh->Data()),
                0.4f, 1e-4f);
    // Cutting a piece again keeps its old cap as cap: the three pieces still make the whole box.
    auto again = MeshCutter::Cut(*crate, {0.2f, 0, 0}, {1, 0, 0}, capPaint);
    ASSERT_EQ(again.size(), 2u);
    float total = 0;
    // The crate was pieces[0] and has been cut again, so the two new pieces stand in for it: 0.6
    // for the lower part plus 0.4 * 0.3 and 0.4 * 0.7 make 1.
    for (SceneObject* p : {pieces[1], again[0], again[1]}) {
        total += MeshVolume(p->GetComponent<MeshRenderer>()->mesh->Data());
        total += MeshVolume(p->GetTransform().Find("Cap")->Object().GetComponent<MeshRenderer>()->mesh->Data());
    }
    EXPECT_NEAR(total, 1, 0.01f);
}

}  // namespace
}  // namespace engine
