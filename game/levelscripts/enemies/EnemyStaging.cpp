/*
 * Runs small staging scripts that are set off by contacts, by named calls or by their own timers,
 * and that act on enemies through references which may be unset or gone by the time they are used.
 * The hand-touched props pick their targets by a piece of the object's name, while the others hold
 * a direct reference, some falling back to the Enemy on their own object. Effects that take time
 * run as coroutines, with a flag set before the wait so a second contact cannot start another. The
 * registration at the end exposes fields and callable methods by name.
 */
#include "game/levelscripts/enemies/EnemyStaging.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"

namespace game {

using engine::TypeOf;

namespace {

// The name must match exactly, and a contact that carries no object is not a hand.
bool IsHand(const engine::Collision& collision) {
    return collision.gameObject && collision.gameObject->Name() == "Hand";
}

// The assigned reference wins, and the component's own object is searched when it is unset. The
// result can be null, so callers test it before use.
Enemy* OwnOr(const engine::Ref<Enemy>& ref, const engine::Component& self) {
    return ref ? ref.Get() : self.GetComponent<Enemy>();
}

}  // namespace

// The match is a case-sensitive substring, so "look" picks "Enemy_look2" but not "Look". A null
// group gives an empty list, which lets callers loop without a check. The pointers are raw and
// meant for use at once, not for keeping across frames.
std::vector<Enemy*> EnemiesNamed(EnemyParent* group, const std::string& fragment) {
    std::vector<Enemy*> out;
    if (!group) return out;
    for (auto& e : group->enemies)
        if (e && !e->killed && e->Object().Name().find(fragment) != std::string::npos) out.push_back(e.Get());
    return out;
}

// --- hand-touched props ----------------------------------------------------------------------------

void ForceLookAt::Touched() {
    for (Enemy* e : EnemiesNamed(enemy_parent.Get(), enemy_name)) e->ForceLookAt(GetTransform());
}

void ForceLookAt::OnCollisionEnter(const engine::Collision& collision) {
    if (IsHand(collision)) Touched();
}

void ForceSetConstraintsNone::Touched() {
    // This clears rotation freezes as well as position ones, and enemies without a body are passed
    // over.
    for (Enemy* e : EnemiesNamed(enemy_parent.Get(), enemy_name))
        if (e->rigidBody) e->rigidBody->SetConstraints(engine::RigidbodyConstraints::None);
}

void ForceSetConstraintsNone::OnCollisionEnter(const engine::Collision& collision) {
    if (IsHand(collision)) Touched();
}

// --- Landing ---------------------------------------------------------------------------------------

void Landing::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
    // The named clip is tried first and "Walk" stands in when it does not load. If both fail,
    // clip_ stays null and CoLand() leaves the animator as it was.
    clip_ = engine::Resources::TryLoad<engine::AnimationClip>("Animations/" + animationName);
    if (!clip_) clip_ = engine::Resources::TryLoad<engine::AnimationClip>("Animations/Walk");
}

void Landing::OnCollisionEnter(const engine::Collision& collision) {
    if (landed_ || !collision.gameObject || collision.gameObject->Name() != ground_name) return;
    // Set before the coroutine starts, so ground contacts during the delay cannot begin a second
    // landing.
    landed_ = true;
    StartCoroutine(CoLand());
}

// Swaps the clip by wrapping the animator's controller in a new override rather than changing the
// controller itself, which is held as const and may be shared. Animator and clip are checked after
// the wait, since the animator can disappear during it.
engine::Routine Landing::CoLand() {
    co_yield engine::WaitForSeconds{delayAnimation};
    if (!animator || !clip_) co_return;
    std::shared_ptr<const engine::RuntimeAnimatorController> base = animator->Controller();
    // When an override is already in place, its inner controller is wrapped instead, so this
    // override does not nest in the old one. Clips set by the old override are not carried over.
    if (auto* previous = dynamic_cast<const engine::AnimatorOverrideController*>(base.get()))
        base = previous->Wrapped();
    if (!base) co_return;
    auto overrides = std::make_shared<engine::AnimatorOverrideController>(base);
    overrides->Set("Default", clip_);
    animator->SetController(overrides);
    // A step of zero seconds comes between the controller switch and Play, so no animation time
    // passes there.
    animator->Update(0);
    animator->Play("Default", 0, 0);
}

// --- Shield ----------------------------------------------------------------------------------------

void Shield::OnCollisionEnter(const engine::Collision& collision) {
    // used_ is not reset, so the collider is switched off for one contact in the shield's life,
    // whatever object made it.
    if (used_) return;
    used_ = true;
    engine::Log::Info(std::string("Shield on '" + Object().Path() + "': hit by ") +
                      (collision.gameObject ? collision.gameObject->Name() : ""));
    StartCoroutine(CoDisable());
}

engine::Routine Shield::CoDisable() {
    // The collider is held in its own reference across the wait, and both it and the enemy are
    // tested again afterwards because either may be gone by then.
    engine::Ref<engine::Collider> body = enemy ? enemy->collider : engine::Ref<engine::Collider>();
    if (body) body->SetEnabled(false);
    co_yield engine::WaitForSeconds{disableDuration};
    // A kill in the meantime switched the collider off for good.
    if (body && enemy && !enemy->killed) body->SetEnabled(true);
}

// --- animatronics ----------------------------------------------------------------------------------

void FnafEnemy::GetAngry() {
    Enemy* e = OwnOr(enemy, *this);
    // A dead or held enemy is left entirely unchanged: no red eyes, no clip and no change to its
    // look flags.
    if (!e || e->killed || e->isGrabbed()) return;
    e->SetLookBool(true);
    e->SetLookWhenOtherDead(false);
    if (redEyeMaterial)
        for (auto& pupil : pupilList)
            if (pupil) pupil->SetSharedMaterial(redEyeMaterial);
    e->ChangeAnimation(angryAnimationName);
    // The red-eye base is shown while the costume still carries a Joint. A costume without one
    // leaves the base as it is.
    if (headCostume && headCostume->GetComponent<engine::Joint>() && headCostumeRedEyeBase)
        headCostumeRedEyeBase->SetActive(true);
}

// Works in two passes, so the room is decided before any animatronic changes. A grabbed but living
// enemy counts as alive here, so the room is switched on even though GetAngry() then skips that
// enemy. Empty entries and entries without an enemy count as dead, and an empty list leaves the
// room alone.
void FnafStage::AngerAll() {
    bool allKilled = true;
    for (auto& f : enemyList) {
        Enemy* e = f ? OwnOr(f->enemy, *f) : nullptr;
        if (e && !e->killed) allKilled = false;
    }
    if (!allKilled && darkRoom) darkRoom->SetActive(true);
    for (auto& f : enemyList)
        if (f) f->GetAngry();
}

// --- cued animations -------------------------------------------------------------------------------

void EnemyReaction::Reaction() {
    if (enemy) enemy->ChangeAnimation(animationName);
}

void IceKid::SadEnemy() {
    if (enemy) enemy->ChangeAnimation(animationName);
}

void SpiderWeb::AttackSpider() {
    if (attacked_) return;
    attacked_ = true;
    engine::Transform& t = GetTransform();
    // The target is taken from the position at the time of the call: a web at height 10 ends at 4.
    engine::Tweens::Move(t, t.Position() - glm::vec3(0, kDrop, 0), kDropSeconds);
    // Each enemy is tested separately, so one that is dead or unset does not keep the other from
    // reacting.
    if (enemy_A && !enemy_A->killed) enemy_A->ChangeAnimation(animationName_A);
    if (enemy_B && !enemy_B->killed) enemy_B->ChangeAnimation(animationName_B);
}

// --- Chira -----------------------------------------------------------------------------------------

void Chira::Start() {
    // The rest pose has to be read before peeking starts, since LateUpdate() later overwrites the
    // head's rotation.
    if (head) rest_ = head->GetTransform().LocalRotation();
    StartCoroutine(CoPeek());
}

// Flips looking_ after each random wait, and LateUpdate() does the aiming. The first wait passes
// at rest because looking_ starts false. The loop has no end of its own, so the yield on every
// pass is what hands control back to the engine.
engine::Routine Chira::CoPeek() {
    while (true) {
        co_yield engine::WaitForSeconds{engine::Random::Range(kMinWait, kMaxWait)};
        looking_ = !looking_;
        // The rest pose is local, so the head returns to it relative to its parent even if the
        // body has turned meanwhile.
        if (!looking_ && head) head->GetTransform().SetLocalRotation(rest_);
    }
}

void Chira::LateUpdate() {
    if (!looking_ || !head || !lookPoint) return;
    glm::vec3 to = lookPoint->GetTransform().Position() - head->GetTransform().Position();
    // Aimed again on every call while looking, so a moving lookPoint is followed. The length test
    // skips a head that sits on the point, where there is no direction to face.
    if (glm::length(to) > 1e-5f) head->GetTransform().SetRotation(engine::LookRotation(to));
}

// --- EnemyConstraintsUnlocker ----------------------------------------------------------------------

void EnemyConstraintsUnlocker::UnlockConstraints() {
    Enemy* e = OwnOr(enemy, *this);
    if (!e || !e->rigidBody) return;
    using C = engine::RigidbodyConstraints;
    // Builds a mask of the axes to free, then clears just those bits. With x and z chosen, a body
    // frozen on all three position axes keeps y, and its rotation freezes stay too. With none
    // chosen the mask is 0 and nothing changes.
    int freed = (x ? static_cast<int>(C::FreezePositionX) : 0) |
                (y ? static_cast<int>(C::FreezePositionY) : 0) |
                (z ? static_cast<int>(C::FreezePositionZ) : 0);
    e->rigidBody->SetConstraints(static_cast<C>(static_cast<int>(e->rigidBody->Constraints()) & ~freed));
}

// The strings are the names by which members are looked up, so renaming a member in C++ should
// leave its string alone. Landing, Shield and Chira list no methods because engine callbacks drive
// them.
void RegisterEnemyStagingTypes() {
    using engine::TypeBuilder;
    TypeBuilder<ForceLookAt>("ForceLookAt")
        .Field("enemy_parent", &ForceLookAt::enemy_parent)
        .Field("enemy_name", &ForceLookAt::enemy_name)
        .Method("Touched", &ForceLookAt::Touched);
    TypeBuilder<ForceSetConstraintsNone>("ForceSetConstraintsNone")
        .Field("enemy_parent", &ForceSetConstraintsNone::enemy_parent)
        .Field("enemy_name", &ForceSetConstraintsNone::enemy_name)
        .Method("Touched", &ForceSetConstraintsNone::Touched);
    TypeBuilder<Landing>("Landing")
        .Field("animationName", &Landing::animationName)
        .Field("ground_name", &Landing::ground_name)
        .Field("delayAnimation", &Landing::delayAnimation)
        .Field("animator", &Landing::animator);
    TypeBuilder<Shield>("Shield")
        .Field("enemy", &Shield::enemy)
        .Field("disableDuration", &Shield::disableDuration);
    TypeBuilder<FnafEnemy>("FnafEnemy")
        .Field("enemy", &FnafEnemy::enemy)
        .Field("headCostume", &FnafEnemy::headCostume)
        .Field("headCostumeRedEyeBase", &FnafEnemy::headCostumeRedEyeBase)
        .Field("pupilList", &FnafEnemy::pupilList)
        .Field("redEyeMaterial", &FnafEnemy::redEyeMaterial)
        .Field("angryAnimationName", &FnafEnemy::angryAnimationName)
        .Method("GetAngry", &FnafEnemy::GetAngry);
    TypeBuilder<FnafStage>("FnafStage")
        .Field("darkRoom", &FnafStage::darkRoom)
        .Field("enemyList", &FnafStage::enemyList)
        .Method("AngerAll", &FnafStage::AngerAll);
    TypeBuilder<EnemyReaction>("EnemyReaction")
        .Field("enemy", &EnemyReaction::enemy)
        .Field("animationName", &EnemyReaction::animationName)
        .Method("Reaction", &EnemyReaction::Reaction);
    TypeBuilder<IceKid>("IceKid")
        .Field("enemy", &IceKid::enemy)
        .Field("animationName", &IceKid::animationName)
        .Method("SadEnemy", &IceKid::SadEnemy);
    TypeBuilder<SpiderWeb>("SpiderWeb")
        .Field("enemy_A", &SpiderWeb::enemy_A)
        .Field("animationName_A", &SpiderWeb::animationName_A)
        .Field("enemy_B", &SpiderWeb::enemy_B)
        .Field("animationName_B", &SpiderWeb::animationName_B)
        .Method("AttackSpider", &SpiderWeb::AttackSpider);
    TypeBuilder<Chira>("Chira").Field("head", &Chira::head).Field("lookPoint", &Chira::lookPoint);
    TypeBuilder<EnemyConstraintsUnlocker>("EnemyConstraintsUnlocker")
        .Field("enemy", &EnemyConstraintsUnlocker::enemy)
        .Field("x", &EnemyConstraintsUnlocker::x)
        .Field("y", &EnemyConstraintsUnlocker::y)
        .Field("z", &EnemyConstraintsUnlocker::z)
        .Method("UnlockConstraints", &EnemyConstraintsUnlocker::UnlockConstraints);
}

}  // namespace game
