#pragma once
// A bare level with an enemy group in the shared game scene, and enemies built part by part so each
// test shows the bodies it relies on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/core/AbTests.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"
#include "tests/game/GameFixture.h"

namespace game::test {

/// Counts physics steps, so tests can say "three steps after".
struct StepCounter : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct EnemyFixture : GameFixture {
    static constexpr float kStep = kPhysicsStep;

    EnemyFixture() {
        auto* root = scene->CreateObject("Level");
        level = root->AddComponent<Level>();
        group = scene->CreateObject("Enemies", &root->GetTransform())->AddComponent<EnemyParent>();
        level->enemyParent = group;
        counter = root->AddComponent<StepCounter>();
        level->OnIncrementKillCount.Add([this] { ++kills; });
    }
    /// An enemy at `position`: a root body with its capsule, and one free box part per offset.
    Enemy* MakeEnemy(const std::string& name, glm::vec3 position,
                     std::vector<glm::vec3> partOffsets = {{0, 1, 0}}) {
        auto* o = scene->CreateObject(name, &group->GetTransform());
        o->GetTransform().SetPosition(position);
        auto* body = o->AddComponent<engine::RigidBody>();
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        Enemy* enemy = o->AddComponent<Enemy>();
        enemy->collider = capsule;
        enemy->rigidBody = body;
        for (size_t i = 0; i < partOffsets.size(); ++i) {
            auto* part = scene->CreateObject(name + "_Part" + std::to_string(i), &o->GetTransform());
            part->GetTransform().SetLocalPosition(partOffsets[i]);
            auto* rb = part->AddComponent<engine::RigidBody>();
            rb->SetMass(2);
            rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
            auto* box = part->AddComponent<engine::BoxCollider>();
            box->SetSize(glm::vec3(0.2f));
            enemy->ragdollParts.push_back(box);
            enemy->ragdollRigidbodies.push_back(rb);
        }
        return enemy;
    }

    /// Builds the ground and initialises the group (every enemy made so far).
    void Start() {
        auto* ground = scene->CreateObject("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        group->Init(*level);
    }

    EnemyParent* group = nullptr;
    StepCounter* counter = nullptr;
    int kills = 0;
};

}  // namespace game::test
