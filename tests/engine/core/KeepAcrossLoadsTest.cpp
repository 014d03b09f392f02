// Objects kept across loads survive the destruction of the subtree they were loaded with.

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/KeepAcrossLoads.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

// Inheriting from both lets the test bodies use the scene and Frame directly.
struct KeepAcrossLoads : ::testing::Test, test::SceneFixture {};

// Marks its object in the middle of activation, while the parent may still be going through its
// children.
struct KeepOnAwake : Component {
    void Awake() override { DontDestroyOnLoad(Object()); }
};
struct CountAwake : Component {
    // Must be set before Awake runs, because Awake dereferences it unchecked.
    int* count = nullptr;
    void Awake() override { ++*count; }
};

TEST_F(KeepAcrossLoads, KeptObjectOutlivesItsLevelWithItsChildrenAndWorldPlacement) {
    SceneObject* level = scene->CreateObject("Level");
    level->GetTransform().SetPosition({0, 0, 10});
    SceneObject* manager = scene->CreateObject("Manager", &level->GetTransform());
    manager->GetTransform().SetLocalPosition({1, 2, 3});
    SceneObject* hole = scene->CreateObject("Hole_0", &manager->GetTransform());
    SceneObject* other = scene->CreateObject("Other", &level->GetTransform());
    // These references test false once their object is destroyed, so they can be checked after a
    // Frame when the raw pointers may no longer be used.
    Ref<SceneObject> keptRef(manager), holeRef(hole), otherRef(other);

    EXPECT_FALSE(IsKeptAcrossLoads(*manager));
    DontDestroyOnLoad(*manager);
    DontDestroyOnLoad(*manager);  // a second call changes nothing
    EXPECT_TRUE(IsKeptAcrossLoads(*manager));
    EXPECT_FALSE(IsKeptAcrossLoads(*hole)) << "only the object asked for is marked";

    // The mark is set at once, but the move to the top level waits for the frame. The level's z of
    // 10 plus the local (1, 2, 3) gives the world position (1, 2, 13).
    Frame();
    EXPECT_EQ(manager->ParentObject(), nullptr) << "moved out by the end of the frame";
    EXPECT_EQ(manager->GetTransform().Position(), glm::vec3(1, 2, 13));

    Destroy(level);
    Frame();
    EXPECT_FALSE(otherRef) << "the rest of the level is gone";
    ASSERT_TRUE(keptRef);
    EXPECT_TRUE(holeRef) << "children go with the kept object";
    EXPECT_EQ(hole->ParentObject(), manager);

    Destroy(manager);
    // Destroy takes effect at the end of the frame, so the object can still be read here.
    EXPECT_FALSE(IsKeptAcrossLoads(*manager)) << "an object being destroyed is no longer kept";
    Frame();
    EXPECT_FALSE(keptRef);
    SceneObject* next = scene->CreateObject("Manager");
    EXPECT_FALSE(IsKeptAcrossLoads(*next)) << "a new object is not taken for the destroyed one";
}

TEST_F(KeepAcrossLoads, KeepingAnObjectWhileItsLevelActivatesSkipsNoSibling) {
    SceneObject* level = scene->CreateObject("Level");
    // Deactivating the level first holds back each Awake until SetActive below, which leaves time
    // to set the counters.
    level->SetActive(false);
    int awoken = 0;
    SceneObject* manager = scene->CreateObject("Manager", &level->GetTransform());
    manager->AddComponent<KeepOnAwake>();
    for (const char* name : {"A", "B", "C"})
        scene->CreateObject(name, &level->GetTransform())->AddComponent<CountAwake>()->count = &awoken;

    level->SetActive(true);
    EXPECT_EQ(awoken, 3) << "every sibling after the kept object is still activated";
    EXPECT_TRUE(IsKeptAcrossLoads(*manager));
    // Only now does the manager leave, so the level's four children become three.
    Frame();
    EXPECT_EQ(manager->ParentObject(), nullptr);
    EXPECT_EQ(level->GetTransform().ChildCount(), 3);
}

}  // namespace
}  // namespace engine
