/*
 * Drives animators for demo scenes. Ant keeps one of its animation bools on at a time: Start, key
 * presses, bound events and the return to idle all go through Play, which also sets the countdown
 * that Update runs down after a one-off action. DemoAnimationSelector just passes an index on to
 * its animator.
 */
#include "game/levelscripts/triggers/DemoScripts.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Input.h"

namespace game {

engine::Animator* Ant::TheAnimator() const {
    return animator ? animator.Get() : GetComponent<engine::Animator>();
}

// "die" is not listed, so a dead ant stays down until another Play.
bool Ant::IsOneOff(const std::string& name) {
    return name == "eat" || name == "attack" || name == "hit" || name == "launch";
}

void Ant::Start() {
    if (renderer && !materials.empty() && materials[0]) renderer->SetSharedMaterial(materials[0]);
    Play("idle");
}

void Ant::Play(const std::string& name) {
    // Checked before any state changes, so an unknown name leaves the current animation and its
    // pending return to idle as they were.
    if (std::find(kBools.begin(), kBools.end(), name) == kBools.end()) {
        engine::Log::Warning("Ant: no animation '" + name +
                             "'; use one of idle, walk, run, eat, turnleft, "
                             "turnright, attack, hit, die, launch.");
        return;
    }
    current_ = name;
    // Overwrites any earlier countdown: "walk" played 0.2 s after "eat" sets it to 0, and the ant
    // keeps walking instead of dropping to idle.
    resetIn_ = IsOneOff(name) ? kResetDelay : 0;
    if (engine::Animator* a = TheAnimator())
        for (const char* b : kBools) a->SetBool(b, name == b);
}

void Ant::SwapMaterial() {
    if (!renderer || materials.empty()) return;
    // Wraps round, so two materials alternate 0, 1, 0. A null entry still takes its turn but
    // leaves the previous material showing.
    material_ = (material_ + 1) % materials.size();
    if (materials[material_]) renderer->SetSharedMaterial(materials[material_]);
}

void Ant::Update() {
    // Paired with kBools by index, so the order of both matters: '1' is idle, '9' is die and '0'
    // is launch.
    static constexpr char kKeys[] = "1234567890";
    for (size_t i = 0; i < kBools.size(); ++i)
        if (engine::Input::GetKeyDown(kKeys[i])) Play(kBools[i]);
    if (engine::Input::GetKeyDown('m')) SwapMaterial();
    // Zero means no return is pending; without this exit, idle would replace a lasting animation
    // such as "run" on the next frame.
    if (resetIn_ <= 0) return;
    resetIn_ -= engine::Time::DeltaTime();
    if (resetIn_ <= 0) Play("idle");
}

void DemoAnimationSelector::SwitchAnimation(int index) {
    engine::Animator* a = animator ? animator.Get() : GetComponent<engine::Animator>();
    if (a) a->SetInteger("Mode", index);
}

void RegisterDemoScriptsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Ant>("Ant")
        .Field("animator", &Ant::animator)
        .Field("renderer", &Ant::renderer)
        .Field("materials", &Ant::materials)
        .Method("Play", &Ant::Play)
        .Method("SwapMaterial", &Ant::SwapMaterial);
    TypeBuilder<DemoAnimationSelector>("DemoAnimationSelector")
        .Field("animator", &DemoAnimationSelector::animator)
        .Method("SwitchAnimation", &DemoAnimationSelector::SwitchAnimation);
    TypeBuilder<SkinImageMaker>("SkinImageMaker")
        .Field("hand", &SkinImageMaker::hand)
        .Field("handPosition", &SkinImageMaker::handPosition)
        .Field("handRotation", &SkinImageMaker::handRotation);
}

}  // namespace game
