#pragma once
// A scene stepped with fixed frames, for engine tests.

#include <memory>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine::test {

struct SceneFixture {
    SceneFixture() {
        Time::Reset();
        Time::SetDeterministic(true);
        scene = std::make_unique<Scene>("Test");
    }
    ~SceneFixture() {
        scene.reset();
        Time::Reset();
    }
    /// One frame of `dt` seconds.
    void Frame(float dt = 1.0f / 60.0f) { scene->Tick(dt); }
    /// Frames of `dt` until `seconds` have passed.
    void Simulate(float seconds, float dt = 1.0f / 60.0f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
    std::unique_ptr<Scene> scene;
};

}  // namespace engine::test
