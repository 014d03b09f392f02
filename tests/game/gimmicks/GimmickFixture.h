#pragma once
// The enemy fixture's stepped level, plus a recorder that template events can call, and helpers that
// build bodies, triggers and blast objects part by part.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {

/// Counts the calls an event list makes to it, and keeps the last collider or contact it was given.
struct Recorder : engine::Component {
    int calls = 0;
    engine::Collider* lastCollider = nullptr;
    const engine::Collision* lastCollision = nullptr;

    /// A binding of `list` to this recorder.
    void Listen(engine::EventList& list) {
        static const engine::MethodInfo kRecord{
            "Record", engine::MethodArgKind::None, [](engine::Component& c, const engine::MethodArg& arg) {
                auto& r = static_cast<Recorder&>(c);
                ++r.calls;
                if (auto* col = std::get_if<engine::Collider*>(&arg)) r.lastCollider = *col;
                if (auto* hit = std::get_if<const engine::Collision*>(&arg)) r.lastCollision = *hit;
            }};
        list.bindings.push_back(engine::EventBinding{engine::Ref<engine::Component>(this), &kRecord, {}});
    }
};

struct GimmickFixture : EnemyFixture {
    GimmickFixture() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            engine::RegisterAssetTypes();
            engine::RegisterPhysicsTypes();
        }
        recorder = scene->CreateObject("Recorder")->AddComponent<Recorder>();
    }

    /// A dynamic box of `mass` kg at `position`, 0.5 m on a side, without gravity unless asked.
    engine::RigidBody* MakeBody(const std::string& name, glm::vec3 position, float mass = 1,
                                bool gravity = false, engine::Transform* parent = nullptr) {
        auto* o = scene->CreateObject(name, parent);
        o->GetTransform().SetPosition(position);
        auto* rb = o->AddComponent<engine::RigidBody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        o->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.5f));
        return rb;
    }

    /// A static trigger sphere at `position`.
    engine::SphereCollider* MakeSphereTrigger(const std::string& name, glm::vec3 position, float radius,
                                              engine::Transform* parent = nullptr) {
        auto* o = scene->CreateObject(name, parent);
        o->GetTransform().SetPosition(position);
        auto* s = o->AddComponent<engine::SphereCollider>();
        s->SetRadius(radius);
        s->SetTrigger(true);
        return s;
    }

    Recorder* recorder = nullptr;
};

}  // namespace game::test
