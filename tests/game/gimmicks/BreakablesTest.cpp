// Breaking into fragments or cut pieces, and dismantling assemblies.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/MeshShatter.h"
#include "game/gimmicks/breakables/BreakGimmick.h"
#include "game/gimmicks/breakables/DismantleGimmick.h"
#include "tests/game/gimmicks/GimmickFixture.h"

namespace game::test {
namespace {

// One break and the number of pieces it may give. Both bounds are inclusive: 2 and 2 demand
// exactly two pieces, while 3 and 4 leave room for a second cut that misses one of the halves.
struct BreakCase {
    const char* name;
    BreakGimmick::BreakType type;
    int cuts;
    size_t minPieces, maxPieces;
};

class BreakSelf : public GimmickFixture, public ::testing::WithParamInterface<BreakCase> {};

// Runs the same crate through both kinds of break. They leave their pieces in different places, so
// the pieces are first gathered into one list, and the checks on count, mass and collider are then
// shared.
TEST_P(BreakSelf, BreaksOnceIntoPiecesThatWeighWhatTheWholeDid) {
    const BreakCase& c = GetParam();
    Start();
    auto* o = scene->CreateObject("Crate");
    o->GetTransform().SetPosition({0, 1, 0});
    auto* rb = o->AddComponent<engine::RigidBody>();
    rb->SetMass(12);
    rb->SetUseGravity(false);
    auto* box = o->AddComponent<engine::BoxCollider>();
    auto* gimmick = o->AddComponent<BreakGimmick>();
    gimmick->breakType = c.type;
    gimmick->numberOfCuts = c.cuts;
    gimmick->colliderList = {box};
    // Sliced meshes sit on a child, so the gimmick keeps running while they are cut.
    auto* meshObject = o;
    if (c.type == BreakGimmick::BreakType::MeshCut) {
        meshObject = scene->CreateObject("Mesh", &o->GetTransform());
        meshObject->GetTransform().SetLocalScale({1, 1, 1});
    }
    auto* renderer = meshObject->AddComponent<engine::MeshRenderer>();
    renderer->mesh = engine::Mesh::Box();
    gimmick->meshRendererList = {renderer};

    gimmick->BreakSelf();
    // The pieces are looked up only after physics has stepped, so a break need not be finished
    // when BreakSelf returns.
    PhysicsSteps();
    std::vector<engine::SceneObject*> pieces;
    // Shattered pieces are found by their ShatterFragment component across the whole scene, so
    // nothing else in this scene may carry one. Cut pieces are listed by the gimmick itself.
    if (c.type == BreakGimmick::BreakType::Exploder) {
        for (auto* f : scene->FindObjectsOfType<engine::ShatterFragment>()) pieces.push_back(&f->Object());
    } else {
        for (auto& p : gimmick->pieces) pieces.push_back(p.Get());
        // Left enabled, the crate's own box would still fill the space that the pieces now take
        // up.
        EXPECT_FALSE(box->Enabled());
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), meshObject), pieces.end())
            << "the cut object is a piece too";
    }
    EXPECT_GE(pieces.size(), c.minPieces);
    EXPECT_LE(pieces.size(), c.maxPieces);
    float total = 0;
    for (auto* p : pieces) {
        auto* body = p->GetComponent<engine::RigidBody>();
        // ASSERT, since the mass is read through this pointer two lines further on.
        ASSERT_TRUE(body);
        EXPECT_TRUE(p->GetComponent<engine::MeshCollider>());
        total += body->Mass();
    }
    // The pieces share the crate's mass of 12 however unequal they are. The tolerance of 0.01
    // absorbs the rounding of up to 24 added floats.
    EXPECT_NEAR(total, 12, 1e-2);

    size_t before = pieces.size();
    gimmick->BreakSelf();
    PhysicsSteps();
    // Counted the same way as the first time, so the two numbers can be compared.
    size_t after = c.type == BreakGimmick::BreakType::Exploder
                       ? scene->FindObjectsOfType<engine::ShatterFragment>().size()
                       : gimmick->pieces.size();
    EXPECT_EQ(after, before) << "a second break adds nothing";
    if (c.type == BreakGimmick::BreakType::MeshCut) {
        // The cast drops a fraction of a step, so the division alone could stop just short of the
        // lifetime. The two extra steps carry the wait past it.
        PhysicsSteps(static_cast<int>(BreakGimmick::kPieceLifetime / kStep) + 2);
        EXPECT_TRUE(gimmick->pieces.empty());
    }
}

// A box cut by planes through its middle: depth 1 gives two pieces, depth 2 up to four.
INSTANTIATE_TEST_SUITE_P(Breaks, BreakSelf,
                         ::testing::Values(BreakCase{"Shatter", BreakGimmick::BreakType::Exploder, 3, 8, 24},
                                           BreakCase{"OneCut", BreakGimmick::BreakType::MeshCut, 1, 2, 2},
                                           BreakCase{"ZeroCutsCutsOnce", BreakGimmick::BreakType::MeshCut, 0,
                                                     2, 2},
                                           BreakCase{"TwoCuts", BreakGimmick::BreakType::MeshCut, 2, 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CutNormal, OnlyASingleFrozenAxisStaysZero) {
    // A single call would prove little about a normal that can differ from call to call, so each
    // mask is tried 20 times.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(BreakGimmick::CutNormal(BreakGimmick::X).x, 0);
        EXPECT_EQ(BreakGimmick::CutNormal(BreakGimmick::Y).y, 0);
        EXPECT_EQ(BreakGimmick::CutNormal(BreakGimmick::Z).z, 0);
        // Fails for a normal such as (0, 0, 1), where both named axes are held at zero.
        glm::vec3 both = BreakGimmick::CutNormal(BreakGimmick::X | BreakGimmick::Y);
        EXPECT_GT(both.x + both.y, 0) << "two axes together freeze none";
        glm::vec3 n = BreakGimmick::CutNormal(BreakGimmick::None);
        EXPECT_TRUE(n.x >= 0 && n.y >= 0 && n.z >= 0);
    }
}

TEST(RigidbodyAdjustment, BuildsTheConstraintsOfItsFlags) {
    DismantleGimmick::RigidbodyAdjustment a;
    EXPECT_EQ(a.GetConstraint(), engine::RigidbodyConstraints::None);
    a.freezePosY = a.freezeRotX = a.freezeRotZ = true;
    // Compared as raw bits: the three flags set above must give 4 + 16 + 64 = 84, so a missing or
    // additional bit shows up.
    EXPECT_EQ(static_cast<int>(a.GetConstraint()), 4 | 16 | 64);
}

// Each test calls Build itself before it touches the fields, which are null or empty until then.
// Blocks and joints are held as Ref, which turns false once its object is destroyed, so they can
// still be tested after the dismantle.
struct TowerFixture : GimmickFixture {
    /// Three frozen, jointed blocks, a loose lid and a support collider: the parts of a dismantle.
    void Build() {
        Start();
        root = scene->CreateObject("Tower");
        for (int i = 0; i < 3; ++i) {
            engine::RigidBody* rb =
                MakeBody("Block" + std::to_string(i), {0, 3.0f + i, 0}, 2, true, &root->GetTransform());
            // Fully frozen, the blocks hang in the air at heights 3, 4 and 5 until something frees
            // them.
            rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
            blocks.push_back(rb);
            // Block0 has no block before it, so three blocks give two joints: Block1 to Block0 and
            // Block2 to Block1.
            if (i > 0) {
                auto* j = rb->Object().AddComponent<engine::FixedJoint>();
                j->SetConnectedBody(blocks[static_cast<size_t>(i - 1)].Get());
                joints.push_back(j);
            }
        }
        lid = scene->CreateObject("Lid", &root->GetTransform());
        support = scene->CreateObject("Support", &root->GetTransform())->AddComponent<engine::BoxCollider>();
        gimmick = root->AddComponent<DismantleGimmick>();
        PhysicsSteps();
        // Gives KillVelocity something to clear; with blocks at rest, a check for zero velocity
        // would prove nothing.
        for (auto& b : blocks) b->SetVelocity({0, 3, 0});
    }

    engine::SceneObject* root = nullptr;
    std::vector<engine::Ref<engine::RigidBody>> blocks;
    std::vector<engine::Ref<engine::Joint>> joints;
    engine::SceneObject* lid = nullptr;
    engine::BoxCollider* support = nullptr;
    DismantleGimmick* gimmick = nullptr;
};

TEST_F(TowerFixture, DismantleFreesEveryPartAndActsOnce) {
    Build();
    auto* yard = scene->CreateObject("Yard");
    // Each flag switches on one step, and each step reads its own field or list, filled in below.
    gimmick->dismantleType = DismantleGimmick::ChangeParent | DismantleGimmick::AdjustRigidbody |
                             DismantleGimmick::DestroyJoint | DismantleGimmick::RemoveSceneObject |
                             DismantleGimmick::RemoveCollider;
    gimmick->newParent = yard;
    DismantleGimmick::RigidbodyAdjustment adjust;
    // The freeze flags of this adjustment stay false, so the constraints it builds are None. That
    // is how AdjustConstraints frees the frozen blocks.
    adjust.adjustmentType = DismantleGimmick::KillVelocity | DismantleGimmick::AdjustConstraints;
    for (auto& b : blocks) adjust.rigidbodyList.push_back(b);
    gimmick->rigidBodyAdjustmentList = {adjust};
    for (auto& j : joints) gimmick->jointList.push_back(j);
    gimmick->sceneObjectRemovalList = {{DismantleGimmick::RemoveType::Disable, {lid}}};
    gimmick->colliderRemovalList = {{DismantleGimmick::RemoveType::Destroy, {support}}};

    gimmick->Dismantle();
    // The checks up to the next physics step cover what must already hold when Dismantle returns:
    // parent, constraints, velocity, the emptied joint list and the disabled lid.
    EXPECT_EQ(root->GetTransform().Parent(), &yard->GetTransform());
    for (auto& b : blocks) {
        EXPECT_EQ(b->Constraints(), engine::RigidbodyConstraints::None);
        EXPECT_EQ(b->Velocity(), glm::vec3(0));
    }
    EXPECT_TRUE(gimmick->jointList.empty());
    EXPECT_FALSE(lid->ActiveSelf());
    PhysicsSteps();
    // Checked only after a step, since the joints need not be gone as soon as the call returns.
    for (auto& j : joints) EXPECT_FALSE(j);
    EXPECT_FALSE(root->GetComponent<engine::BoxCollider>() && support);
    EXPECT_FALSE(root->GetComponent<DismantleGimmick>()) << "it removes itself";
    // Freed, the blocks fall.
    PhysicsSteps(20);
    // The velocity was zero right after the call, so a downward speed above 1 can only have built
    // up since. A block that was still frozen would have stayed at rest.
    EXPECT_LT(blocks[2]->Velocity().y, -1);
}

TEST_F(TowerFixture, NoStepsOnlyRemovesTheComponent) {
    Build();
    gimmick->dismantleType = DismantleGimmick::None;
    // The list is filled although no step is chosen, so the test shows that the flags decide, not
    // the contents of the lists.
    for (auto& j : joints) gimmick->jointList.push_back(j);
    gimmick->Dismantle();
    PhysicsSteps();
    // Asked through the root, because the gimmick pointer must not be used once the component has
    // removed itself.
    EXPECT_FALSE(root->GetComponent<DismantleGimmick>());
    for (auto& j : joints) EXPECT_TRUE(j);
    EXPECT_EQ(blocks[0]->Constraints(), engine::RigidbodyConstraints::FreezeAll);
}

}  // namespace
}  // namespace game::test
