// The effect pool: reserve, reuse of instances that deactivated themselves, growth when all play.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "game/core/EffectManager.h"
#include "tests/engine/core/SceneFixture.h"

namespace game {
namespace {

// Two templates built in memory stand in for effect assets, and the tests drive the manager
// through Reserve, SetWorld and GetPool. The asset types are registered first and the template
// list is filled before Init, because the tests look pools up by name straight afterwards.
// Activity is the state they share: SetWorld hands out an active instance, and a test ends an
// effect by deactivating it.
class EffectManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RegisterAssetTypes();
        manager = fx.scene->CreateObject("Effects")->AddComponent<EffectManager>();
        auto spark = std::make_shared<engine::Template>();
        spark->path = "Effects/Spark";
        *spark->root = {{"name", "Spark"}};
        auto ring = std::make_shared<engine::Template>();
        ring->path = "Effects/Ring";
        *ring->root = {{"name", "Ring"}};
        manager->templates = {spark, ring};
        manager->Init();
    }
    engine::test::SceneFixture fx;
    EffectManager* manager = nullptr;
};

TEST_F(EffectManagerTest, UnknownNamesGiveNothing) {
    EXPECT_EQ(manager->GetPool("Nothing"), nullptr);
    EXPECT_EQ(manager->SetWorld("Nothing", {1, 2, 3}), nullptr);
    manager->Reserve("Nothing", 3);
    EXPECT_EQ(manager->GetTransform().ChildCount(), 0);
}

TEST_F(EffectManagerTest, ReservedInstancesAreInactiveAndNamedLikeTheEffect) {
    manager->Reserve("Spark", 3);
    auto* pool = manager->GetPool("Spark");
    ASSERT_NE(pool, nullptr);
    ASSERT_EQ(pool->size(), 3u);
    for (auto& instance : *pool) {
        EXPECT_FALSE(instance->ActiveSelf());
        EXPECT_EQ(instance->Name(), "Spark");
        EXPECT_EQ(instance->GetTransform().Parent(), &manager->GetTransform());
    }
    // A known effect with nothing reserved still has a pool, only an empty one; null is kept for
    // unknown names.
    EXPECT_TRUE(manager->GetPool("Ring")->empty());
}

TEST_F(EffectManagerTest, PoolGrowsOnlyWhileEveryInstanceIsPlaying) {
    manager->Reserve("Spark", 1);
    // This pointer is read again after the pool has grown, so growth must leave the pool itself
    // where it is.
    auto* pool = manager->GetPool("Spark");
    engine::SceneObject* first = manager->SetWorld("Spark", {1, 2, 3});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, (*pool)[0].Get());
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(1, 2, 3));

    engine::SceneObject* second = manager->SetWorld("Spark", {4, 5, 6});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "the only instance is still playing";
    EXPECT_EQ(pool->size(), 2u);

    first->SetActive(false);  // the effect finished and deactivated itself
    EXPECT_EQ(manager->SetWorld("Spark", {0, 0, 0}), first);
    EXPECT_EQ(pool->size(), 2u);

    second->SetActive(false);
    first->SetActive(false);
    // Both instances are free here, at index 0 and 1, and index 1 is expected. Taking the first
    // free one instead would return `first`.
    EXPECT_EQ(manager->SetWorld("Spark", {0, 0, 0}), second) << "the last free instance in pool order";
}

}  // namespace
}  // namespace game
