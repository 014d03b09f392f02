/*
 * Small one-shot reactions, mostly triggered through the methods registered by name at the end.
 * Most either change objects already in the level, by hiding, freeing or moving them, or spawn an
 * effect through SpawnEffectAt. Whatever must outlast its former parent goes under LevelRootOf,
 * which Egg, Drop and both effect props share. Optional refs fall back to the component's own
 * object or are skipped.
 */
#include "game/levelscripts/props/SimpleProps.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LevelServices.h"
#include "game/enemies/Enemy.h"

namespace game {

engine::Transform* LevelRootOf(const engine::Component& component) {
    if (LevelServices* level = FindLevelServices(component)) return &level->GetTransform();
    return component.GetTransform().Root();
}

engine::SceneObject* SpawnEffectAt(const std::shared_ptr<const engine::Template>& effect, glm::vec3 position,
                                   engine::Transform* parent) {
    if (!effect) return nullptr;
    engine::SceneObject* fx = engine::Templates::Instantiate(*effect, parent);
    // Set after parenting and as a world position, so the parent's offset does not count: under a
    // parent at x = 10, a position of x = 12 puts the effect at 12, not 22.
    if (fx) fx->GetTransform().SetPosition(position);
    return fx;
}

void RingBell::RingingBell() {
    // Without an AudioSource on this same object, or without a clip in it, the call is silent.
    if (auto* source = GetComponent<engine::AudioSource>(); source && source->clip)
        source->PlayOneShot(source->clip);
}

void Egg::Break() {
    if (broken_) return;
    broken_ = true;
    // The pieces leave before the egg is hidden, because any still beneath it would vanish with
    // it. Each is activated as well, so pieces may start out hidden inside the egg. Empty refs are
    // skipped.
    for (auto& piece : pieces) {
        engine::RigidBody* body = piece.Get();
        if (!body) continue;
        body->GetTransform().SetParent(LevelRootOf(*this), true);
        body->Object().SetActive(true);
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
    (egg ? egg.Get() : &Object())->SetActive(false);
}

// The object is only deactivated, not destroyed, so repeated calls are harmless and it can be
// shown again.
void Puchi::Break() { Object().SetActive(false); }

void CocoSpread::Spread() {
    engine::RigidBody* body = rb ? rb.Get() : GetComponent<engine::RigidBody>();
    if (!body) return;
    body->SetConstraints(engine::RigidbodyConstraints::None);
    // A body that fell asleep while constrained could otherwise hang in place after its
    // constraints are gone.
    body->WakeUp();
}

void GokiEvent::Death() {
    engine::Animator* a = animator ? animator.Get() : GetComponent<engine::Animator>();
    // This only starts the animation; the object stays visible until Lost is called. The animator
    // needs a trigger with exactly this name.
    if (a) a->SetTrigger("dead");
}

void GokiEvent::Lost() { Object().SetActive(false); }

void BearEffect::CatchBear() {
    // The position is read at the moment of the call. The effect goes under the level root, not
    // the enemy, so it neither follows the enemy nor disappears with it.
    glm::vec3 at = enemy ? enemy->GetTransform().Position() : GetTransform().Position();
    SpawnEffectAt(effect, at, LevelRootOf(*this));
}

void HevensDoor::ToHeven() {
    SpawnEffectAt(effect, (FX_POS ? FX_POS.Get() : &Object())->GetTransform().Position(), LevelRootOf(*this));
}

void Drop::BeginDrop() {
    engine::SceneObject* w = weapon.Get();
    if (!w) return;
    // Leaving the old parent comes first, so the weapon no longer follows it once physics takes
    // over.
    w->GetTransform().SetParent(newParent ? &newParent->GetTransform() : LevelRootOf(*this), true);
    for (engine::Collider* c : w->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(true);
    // Only a body on the weapon object itself is released. Without one, the weapon is still moved
    // to its new parent with colliders enabled, but nothing here makes it fall.
    if (auto* body = w->GetComponent<engine::RigidBody>()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->WakeUp();
    }
}

void PlaceInBox::Start() {
    if (executeOnStart) Execute();
}

void PlaceInBox::Execute() {
    auto* box = GetComponent<engine::BoxCollider>();
    if (!box) {
        engine::Log::Warning("PlaceInBox on '" + Object().Path() +
                             "': no BoxCollider on the object; the children stay where they are");
        return;
    }
    engine::Transform& t = GetTransform();
    glm::vec3 half = box->Size() * 0.5f;
    for (int i = 0; i < t.ChildCount(); ++i) {
        // The point is drawn in the box's local space and then transformed, so a rotated or scaled
        // box is still filled correctly. A size of 4 and a centre of 1 on y give local heights
        // from -1 to 3. Only direct children move, and each draw is independent, so children may
        // overlap.
        glm::vec3 local = box->Center() + glm::vec3(engine::Random::Range(-half.x, half.x),
                                                    engine::Random::Range(-half.y, half.y),
                                                    engine::Random::Range(-half.z, half.z));
        t.GetChild(i)->SetPosition(t.TransformPoint(local));
    }
}

// The method names registered here are the ones event bindings use, so renaming one means changing
// the templates that call it.
void RegisterSimplePropsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<RingBell>("RingBell").Method("RingingBell", &RingBell::RingingBell);
    TypeBuilder<Egg>("Egg")
        .Field("egg", &Egg::egg)
        .Field("pieces", &Egg::pieces)
        .Method("Break", &Egg::Break);
    TypeBuilder<Puchi>("Puchi").Method("Break", &Puchi::Break);
    TypeBuilder<CocoSpread>("CocoSpread").Field("rb", &CocoSpread::rb).Method("Spread", &CocoSpread::Spread);
    TypeBuilder<GokiEvent>("GokiEvent")
        .Field("animator", &GokiEvent::animator)
        .Method("Death", &GokiEvent::Death)
        .Method("Lost", &GokiEvent::Lost);
    TypeBuilder<BearEffect>("BearEffect")
        .Field("effect", &BearEffect::effect)
        .Field("enemy", &BearEffect::enemy)
        .Method("CatchBear", &BearEffect::CatchBear);
    TypeBuilder<HevensDoor>("HevensDoor")
        .Field("effect", &HevensDoor::effect)
        .Field("FX_POS", &HevensDoor::FX_POS)
        .Method("ToHeven", &HevensDoor::ToHeven);
    TypeBuilder<Drop>("Drop")
        .Field("weapon", &Drop::weapon)
        .Field("newParent", &Drop::newParent)
        .Method("BeginDrop", &Drop::BeginDrop);
    TypeBuilder<PlaceInBox>("PlaceInBox")
        .Field("executeOnStart", &PlaceInBox::executeOnStart)
        .Method("Execute", &PlaceInBox::Execute);
}

}  // namespace game
