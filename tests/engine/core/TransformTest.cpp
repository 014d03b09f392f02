/*
 * Checks the placement arithmetic of Transform and its handling of the hierarchy. Objects are
 * created in a fresh scene, placed by world or local setters, and read back through the opposite
 * view. The expected values fix the conventions that other code relies on: scale, then rotation,
 * then position, with +Z as forward and +Y as up. No frame is ticked, so reads must reflect
 * earlier writes at once.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "SceneFixture.h"

namespace engine {
namespace {

using test::SceneFixture;

// Compares each axis on its own against an absolute tolerance.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(Transform, EulerRoundTrip) {
    for (glm::vec3 e :
         {glm::vec3(0, 90, 0), glm::vec3(30, 45, 60), glm::vec3(10, 200, 350), glm::vec3(80, 0, 0)}) {
        glm::quat q = EulerToQuat(e);
        glm::quat back = EulerToQuat(QuatToEuler(q));
        // Compares rotations and not angles, since different angle triples can describe the same
        // turn. The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
    }
    // Fixes the direction of a positive turn: 90 degrees about Y takes +Z to +X.
    ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(Transform, SetParentKeepsWorldOrLocalPlacement) {
    SceneFixture f;
    SceneObject* parent = f.scene->CreateObject("P");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* child = f.scene->CreateObject("C");
    child->GetTransform().SetPosition({1, 2, 3});
    // With true the world placement is kept, so under a parent of scale 2 the child's local scale
    // has to become 0.5 for its world scale to stay 1.
    child->GetTransform().SetParent(&parent->GetTransform(), true);
    ExpectNear(child->GetTransform().Position(), {1, 2, 3});
    ExpectNear(child->GetTransform().LossyScale(), {1, 1, 1});
    SceneObject* other = f.scene->CreateObject("O");
    other->GetTransform().SetLocalPosition({0, 0, 1});
    other->GetTransform().SetParent(&parent->GetTransform(), false);
    // With false the local (0, 0, 1) is kept: scaled to (0, 0, 2), turned to (2, 0, 0), then moved
    // by 10 to x = 12.
    ExpectNear(other->GetTransform().Position(), {12, 0, 0});
    ExpectNear(parent->GetTransform().InverseTransformPoint(other->GetTransform().Position()), {0, 0, 1});
}

TEST(Transform, MovingParentMovesChildrenAndStamps) {
    SceneFixture f;
    SceneObject* parent = f.scene->CreateObject("P");
    SceneObject* child = f.scene->CreateObject("C", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({0, 1, 0});
    uint64_t before = child->GetTransform().ChangeStamp();
    parent->GetTransform().SetPosition({0, 0, 5});
    ExpectNear(child->GetTransform().Position(), {0, 1, 5});
    // The child itself was not written to; a change above it must raise its stamp too, or code
    // that compares stamps would miss the move.
    EXPECT_GT(child->GetTransform().ChangeStamp(), before);
}

// Scale applies before rotation: with a turned, unevenly scaled parent a mix-up of the two shows.
TEST(Transform, ScaleActsInTheParentsOwnAxesBeforeItTurns) {
    SceneFixture f;
    SceneObject* parent = f.scene->CreateObject("P");
    parent->GetTransform().SetLocalPosition({1, 2, 3});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});  // +X turns to -Z, +Z to +X
    parent->GetTransform().SetLocalScale({1, 2, 3});
    SceneObject* child = f.scene->CreateObject("C", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 1, 1});
    // Scaled to (1, 2, 3), turned to (3, 2, -1), then moved to (4, 4, 2). Turning before scaling
    // would give (2, 4, 0) instead.
    ExpectNear(child->GetTransform().Position(), {4, 4, 2});
    // A vector is scaled and turned but not moved, so the parent's position does not appear in the
    // result.
    ExpectNear(parent->GetTransform().TransformVector({1, 0, 0}), {0, 0, -1});
    ExpectNear(parent->GetTransform().TransformVector({0, 0, 1}), {3, 0, 0});
    ExpectNear(parent->GetTransform().InverseTransformPoint(child->GetTransform().Position()), {1, 1, 1});
}

TEST(Transform, LookAtPointsForward) {
    SceneFixture f;
    Transform& t = f.scene->CreateObject("T")->GetTransform();
    t.SetPosition({0, 0, 0});
    t.LookAt({5, 0, 0});
    // LookAt takes a point, and the resulting direction has length 1 however far away the point
    // is.
    ExpectNear(t.Forward(), {1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
    t.LookAt({0, 0, -3});
    ExpectNear(t.Forward(), {0, 0, -1});
}

TEST(Transform, HierarchyFindSiblingsAndCycles) {
    SceneFixture f;
    SceneObject* a = f.scene->CreateObject("A");
    SceneObject* b = f.scene->CreateObject("B", &a->GetTransform());
    SceneObject* c = f.scene->CreateObject("C", &a->GetTransform());
    f.scene->CreateObject("D", &b->GetTransform());
    EXPECT_EQ(a->GetTransform().Find("B/D")->Object().Name(), "D");
    // Indices count from 0 in creation order, so B has 0 and C has 1 until C is moved to the
    // front.
    EXPECT_EQ(c->GetTransform().SiblingIndex(), 1);
    c->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(a->GetTransform().GetChild(0), &c->GetTransform());
    a->GetTransform().SetParent(&b->GetTransform());  // refused: b is a's child
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}

TEST(Transform, RefusesNonFiniteValues) {
    SceneFixture f;
    Transform& t = f.scene->CreateObject("T")->GetTransform();
    t.SetPosition({1, 2, 3});
    // One bad component refuses the whole vector: y and z stay at 2 and 3 and are not set to 0.
    t.SetPosition({NAN, 0, 0});
    t.SetLocalScale({INFINITY, 1, 1});
    ExpectNear(t.Position(), {1, 2, 3});
    ExpectNear(t.LocalScale(), {1, 1, 1});
}

}  // namespace
}  // namespace engine
