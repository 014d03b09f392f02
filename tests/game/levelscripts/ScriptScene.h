#pragma once
// A bare scene on deterministic time for level-script tests, with a helper to place objects.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game::test {

struct ScriptScene : ::testing::Test {
    ScriptScene() {
        engine::Time::Reset();
        engine::Time::SetDeterministic(true);
        scene = std::make_unique<engine::Scene>("ScriptTest");
    }
    ~ScriptScene() override {
        scene.reset();
        engine::Time::Reset();
    }
    engine::SceneObject* Object(const char* name, glm::vec3 at = glm::vec3(0)) {
        auto* o = scene->CreateObject(name);
        o->GetTransform().SetPosition(at);
        return o;
    }
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace game::test
