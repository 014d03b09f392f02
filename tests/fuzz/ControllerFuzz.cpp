// Animator controllers (.controller.json): every index a parsed controller holds points inside it, and
// an animator runs it for a few frames.

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "tests/fuzz/FuzzSupport.h"

// Parses the input as an animator controller, using a stub loader for the clips it names. The
// indices in its layers, transitions and conditions are checked first; only then is the controller
// given to an Animator on a small rig and stepped, since running it relies on those indices.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->length = 1;
    // One path resolves and all others give null, so the parser meets both found and missing
    // clips.
    auto loadClip = [&](const std::string& path) -> std::shared_ptr<const engine::AnimationClip> {
        return path == "Animations/Walk" ? clip : nullptr;
    };
    std::string error;
    auto c = engine::ParseAnimatorController(std::string(fuzz::Text(data, size)), "Fuzz", loadClip, error);
    FUZZ_CHECK(!c == !error.empty(), "a controller comes back exactly when there is no error");
    if (!c) return 0;
    FUZZ_CHECK(!c->layers.empty(), "at least one layer");
    // The count is cast to int because the indices are signed: compared with a size_t, -1 would
    // turn into a huge value and the range tests would go wrong.
    auto states = [](const engine::AnimatorLayer& l) { return static_cast<int>(l.states.size()); };
    for (const auto& layer : c->layers) {
        FUZZ_CHECK(!layer.states.empty(), "every layer has a state");
        FUZZ_CHECK(layer.defaultState >= 0 && layer.defaultState < states(layer), "the default state exists");
        for (const auto& t : layer.transitions) {
            // A from of -1 means the transition can start in any state; to has no such special
            // value.
            FUZZ_CHECK(t.from >= -1 && t.from < states(layer), "transitions start at a state or any");
            FUZZ_CHECK(t.to >= 0 && t.to < states(layer), "transitions end at a state");
            FUZZ_CHECK(t.duration >= 0, "cross-fades never run backwards");
            for (const auto& cond : t.conditions)
                FUZZ_CHECK(cond.parameter >= 0 && cond.parameter < static_cast<int>(c->parameters.size()),
                           "conditions test a declared parameter");
        }
    }
    engine::Scene scene("Fuzz");
    engine::SceneObject* rig = scene.CreateObject("Rig");
    scene.CreateObject("Hips", &rig->GetTransform());
    auto* animator = rig->AddComponent<engine::Animator>();
    animator->SetController(c);
    // Six steps of 0.2 add up to 1.2 seconds, longer than the one-second stub clip. The float
    // value rises from 0 to 2.5 in steps of 0.5, and each parameter gets both a trigger and a
    // float whatever its declared kind.
    for (int frame = 0; frame < 6; ++frame) {
        for (const auto& p : c->parameters) {
            animator->SetTrigger(p.hash);
            animator->SetFloat(p.hash, frame * 0.5f);
        }
        animator->Update(0.2f);
    }
    return 0;
}
