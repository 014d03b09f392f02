#pragma once
// The shared game scene for level-script tests, with a helper to place bare objects.

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/game/GameFixture.h"

namespace game::test {

struct ScriptScene : GameFixture {
    engine::SceneObject* Object(const char* name, glm::vec3 at = glm::vec3(0)) {
        auto* o = scene->CreateObject(name);
        o->GetTransform().SetPosition(at);
        return o;
    }
};

}  // namespace game::test
