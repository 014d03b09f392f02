/*
 * Scene components that each turn a physics or event callback into one small effect, such as a
 * material swap, a stopped sound, raised events or a body made dynamic. They do not call one
 * another. Several first filter the touching object by layer, name or parent component and return
 * early when it does not match. The function at the end registers the types and ties their public
 * fields, and the method OnBuzzer, to text names.
 */
#include "game/levelscripts/triggers/Switches.h"

#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "game/player/Hand.h"

namespace game {

void Buzzer::OnBuzzer() {
    engine::Renderer* r = renderer ? renderer.Get() : GetComponent<engine::Renderer>();
    if (r && buzzerOn) r->SetSharedMaterial(buzzerOn);
    // The material is swapped before this lookup, so a buzzer without a source still lights up,
    // silently.
    engine::AudioSource* source = audioSource ? audioSource.Get() : GetComponent<engine::AudioSource>();
    if (!source) return;
    auto clip = buzzerSe ? buzzerSe : source->clip;
    if (clip) source->PlayOneShot(clip, volume);
}

void Clock::OnCollisionEnter(const engine::Collision& collision) {
    // A speed of exactly deadPower does not stop the tick, and the negated test turns a NaN speed
    // away too.
    if (!(glm::length(collision.relativeVelocity) > deadPower)) return;
    // A contact that carries no gameObject passes this test and counts as a knock.
    if (collision.gameObject && collision.gameObject->Layer() == kHandLayer) return;
    engine::AudioSource* source = audioSource ? audioSource.Get() : GetComponent<engine::AudioSource>();
    if (source) source->Stop();
}

void RingChild::OnTriggerEnter(engine::Collider&) {
    engine::Log::Info("RingChild on '" + Object().Path() + "': something entered the ring");
}

void TicTacToe::OnTriggerEnter(engine::Collider& other) {
    if (won_ || other.Object().Layer() != engine::LayerMask::NameToLayer("Player")) return;
    // Set before the event is raised, so an entry caused by a listener finds the square already
    // won.
    won_ = true;
    if (circle) circle->SetActive(true);
    if (line) line->SetActive(true);
    win.Invoke();
}

void UnkinematicTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.Object().GetComponentInParent<Hand>()) return;
    if (auto* body = GetComponentInParent<engine::RigidBody>()) body->SetKinematic(false);
}

void LumoExplosive::OnCollisionEnter(const engine::Collision& collision) {
    const engine::SceneObject* other = collision.gameObject;
    if (!other) return;
    // A case-sensitive substring test: "BigEnemy (3)" matches, "enemy" does not.
    if (other->Name().find("Enemy") != std::string::npos ||
        engine::LayerMask::LayerToName(other->Layer()) == "RagDoll")
        onGimmick.Invoke();
}

void PhysicsIgnore::Start() {
    std::vector<std::vector<engine::Collider*>> groups;
    for (auto& o : objects)
        if (o) groups.push_back(o->GetComponentsInChildren<engine::Collider>(true));
    // j starts at i, so a group is also paired with itself: three groups give the pairs 00, 01,
    // 02, 11, 12 and 22. The test a != b leaves out a collider paired with itself.
    for (size_t i = 0; i < groups.size(); ++i)
        for (size_t j = i; j < groups.size(); ++j)
            for (engine::Collider* a : groups[i])
                for (engine::Collider* b : groups[j])
                    if (a != b) engine::Physics::IgnoreCollision(a, b);
}

void RegisterSwitchesTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Buzzer>("Buzzer")
        .Field("buzzerOn", &Buzzer::buzzerOn)
        .Field("renderer", &Buzzer::renderer)
        .Field("audioSource", &Buzzer::audioSource)
        .Field("buzzerSe", &Buzzer::buzzerSe)
        .Field("volume", &Buzzer::volume)
        .Method("OnBuzzer", &Buzzer::OnBuzzer);
    TypeBuilder<Clock>("Clock")
        .Field("deadPower", &Clock::deadPower)
        .Field("audioSource", &Clock::audioSource);
    TypeBuilder<RingChild>("RingChild");
    TypeBuilder<TicTacToe>("TicTacToe")
        .Field("circle", &TicTacToe::circle)
        .Field("line", &TicTacToe::line)
        .Field("win", &TicTacToe::win);
    TypeBuilder<UnkinematicTrigger>("UnkinematicTrigger");
    TypeBuilder<LumoExplosive>("LumoExplosive").Field("onGimmick", &LumoExplosive::onGimmick);
    TypeBuilder<PhysicsIgnore>("PhysicsIgnore").Field("objects", &PhysicsIgnore::objects);
}

}  // namespace game
