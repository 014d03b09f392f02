/*
 * Takes an enemy from its posed or animated state, through being hit or held, to a loose ragdoll.
 * Init must run before play: it stores the level and the group and sets the layers and the kill
 * speed. Contacts and blasts end in Kill, which sets killed at once and spreads the ragdoll work
 * over physics steps in CoKill; SetDead does the same bookkeeping in a single call. Credit for a
 * death must be set before either, because RecordDeath reads and clears it. Grabbing makes the
 * enemy limp without killing it.
 */
#include "game/enemies/Enemy.h"

#include <algorithm>
#include <unordered_set>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/Haptics.h"
#include "game/core/AbTests.h"
#include "game/core/Contacts.h"
#include "game/core/EffectManager.h"
#include "game/core/LevelServices.h"
#include "game/enemies/ABTestHitReaction.h"
#include "game/enemies/EnemyParent.h"
#include "game/player/GrabPoint.h"
#include "game/player/Hand.h"
#include "game/player/ThrowableObject.h"
#include "game/progression/ABTestMaterialChanger.h"

namespace game {

namespace {
// Ragdoll parts are on 9 while alive, 12 while held and 6 once dead. The main collider gets 10,
// and contact with an object on 7 does not kill.
constexpr int kLayerDead = 6;
constexpr int kLayerNeverKills = 7;
constexpr int kLayerLivingParts = 9;
constexpr int kLayerBody = 10;
constexpr int kLayerHeld = 12;
// An absolute local scale for the eyes, not a factor applied to eyeScale_.
constexpr float kSmallEyes = 0.45f;
}  // namespace

// --- colour test -----------------------------------------------------------------------------------

std::vector<int> Enemy::ColorWeights(int group) {
    // Each row adds up to 100, so a weight reads as a percentage. An unknown group returns an
    // empty list, which PickColorMaterials takes as index 0.
    switch (group) {
        case 0:
            return {60, 10, 10, 10, 10};
        case 1:
            return {30, 10, 10, 10, 10, 10, 10, 10};
        case 2:
            return {65, 5, 5, 5, 5, 5, 5, 5};
        case 3:
            return {86, 2, 2, 2, 2, 2, 2, 2};
        default:
            return {};
    }
}

int Enemy::WeightedIndex(const std::vector<int>& weights, float r) {
    if (weights.empty()) return 0;
    float sum = 0;
    for (int w : weights) sum += static_cast<float>(w);
    float running = 0;
    // With weights 60, 10, 10, 10, 10 and r = 0.65 the goal is 65; the running sum goes 60, then
    // 70, so index 1 is chosen.
    for (size_t i = 0; i < weights.size(); ++i) {
        running += static_cast<float>(weights[i]);
        if (running >= sum * r) return static_cast<int>(i);
    }
    // Reached when r is above 1 or rounding leaves the goal just over the last running sum.
    return static_cast<int>(weights.size()) - 1;
}

void Enemy::PickColorMaterials() {
    if (!abTestMaterialChanger) return;
    const auto* list = abTestMaterialChanger->GetABTestMaterial();
    if (!list) return;
    std::vector<int> weights = ColorWeights(static_cast<int>(AbTests::Color));
    size_t i = weights.empty() ? 0 : static_cast<size_t>(WeightedIndex(weights, engine::Random::Value()));
    // The list holds pairs, body material at 2i and dead material at 2i + 1, so index 3 uses
    // entries 6 and 7. Each is replaced only if the enemy already has one and the list is long
    // enough.
    if (bodyMaterial && 2 * i < list->size()) {
        bodyMaterial = (*list)[2 * i];
        SetMeshMaterial(bodyMaterial);
    }
    if (deadMaterial && 2 * i + 1 < list->size()) deadMaterial = (*list)[2 * i + 1];
}

// --- life cycle ------------------------------------------------------------------------------------

void Enemy::Awake() {
    PickColorMaterials();
    ConnectGrabPoints();
}

void Enemy::ConnectGrabPoints() {
    // Grab points sit under a bone; their joints hold on to that bone's body.
    for (auto& gp : grabPointList) {
        if (!gp) continue;
        engine::SceneObject* parent = gp->Object().ParentObject();
        // The search starts at the parent, so a body on the grab point itself is not mistaken for
        // the bone.
        engine::RigidBody* bone = parent ? parent->GetComponentInParent<engine::RigidBody>() : nullptr;
        if (!bone) continue;
        // A joint that already has a connected body keeps it.
        if (gp->topJoint && !gp->topJoint->ConnectedBody()) gp->topJoint->SetConnectedBody(bone);
        if (gp->bottomJoint && !gp->bottomJoint->ConnectedBody()) gp->bottomJoint->SetConnectedBody(bone);
    }
}

void Enemy::Init(LevelServices& level, EnemyParent& ep) {
    level_ = &level;
    enemyParent_ = &ep;
    if (engine::Camera* cam = engine::Camera::Main()) lookPoint_ = &cam->Object();
    // Only the first eye is measured; CoForceLookAt later gives this scale back to every eye.
    if (!eyes.empty() && eyes[0]) eyeScale_ = eyes[0]->GetTransform().LocalScale();
    if (collider) collider->Object().SetLayer(kLayerBody);
    SetRagdollLayer(kLayerLivingParts);
    // Overwrites any kill speed set on the enemy before Init.
    deadPower = static_cast<float>(AbTests::DeadPower);
    if (isFreePose) {
        if (animator) animator->SetEnabled(false);
        // A free-posed enemy is held still by frozen bodies instead of an animation; GoLimp later
        // releases the ragdoll ones.
        if (rigidBody) rigidBody->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
        for (auto& rb : ragdollRigidbodies)
            if (rb) rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    } else {
        ChangeAnimation(animationName);
    }
    if (abTestHitReaction) abTestHitReaction->Init(ep, level, *this);
}

void Enemy::FixedUpdate() {
    if (killed || isFreePose || !rigidBody) return;
    // Acceleration mode ignores mass, so enemies of any weight fall alike.
    rigidBody->AddForce(glm::vec3(0, gravity, 0), engine::ForceMode::Acceleration);
}

void Enemy::LateUpdate() {
    if (killed) return;
    if (look && head && lookPoint_)
        head->GetTransform().SetRotation(HeadLookRotation(lookPoint_->GetTransform().Position()));
    // Stepped after the camera look, so a forced look has the last word on the head in the same
    // frame.
    if (coForceLookAt && !coForceLookAt->MoveNext()) coForceLookAt.reset();
}

glm::quat Enemy::HeadLookRotation(glm::vec3 point) const {
    glm::vec3 dir = point - head->GetTransform().Position();
    // Multiplying on the right applies headForwardRotation in the looking frame, which corrects a
    // head bone whose own axes do not point along the face. The caller must make sure head is set.
    return engine::LookRotation(dir) * engine::EulerToQuat(headForwardRotation);
}

// --- contacts --------------------------------------------------------------------------------------

void Enemy::OnCollisionEnter(const engine::Collision& collision) {
    float speed = glm::length(collision.relativeVelocity);
    // Written as a negated "greater than" so that a speed equal to deadPower does not kill, and
    // neither does a NaN speed.
    if (!(speed > deadPower)) return;
    if (collision.gameObject && collision.gameObject->Layer() == kLayerNeverKills) return;
    glm::vec3 p = collision.contactCount() > 0 ? collision.GetContact(0).point : GetTransform().Position();
    if (engine::App::IsDevelopment())
        engine::Log::Info("Enemy '" + Object().Name() + "' hit by '" +
                          (collision.gameObject ? collision.gameObject->Name() : std::string("?")) + "'");
    // Credit has to be given before Kill, which records the death straight away.
    if (!killed) CreditContact(collision);
    // The negative force makes CoKill pull the bodies towards the contact point: a speed of 10
    // gives -4.
    Kill(KillType::Power, p, glm::vec3(0), -0.4f * speed);
    if (level_ && level_->Effect()) level_->Effect()->SetWorld("HitEffect_A", p);
    // The shake weight below is speed / 30 within limits: 6 gives 0.2 and is raised to 0.3, 30
    // gives 1, and 60 gives 2 and is cut to 1.6.
    if (level_) {
        level_->HitStop(0.05f);
        // A knock just past the kill speed shakes lightly, a body flung into a wall hard.
        level_->ShakeForHit(std::clamp(speed / 30.0f, 0.3f, 1.6f));
    }
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    auto* explosion = other.Object().GetComponent<IExplosion>();
    if (!explosion) return;
    // The centre of the blast is the trigger object's position; with a positive force, CoKill
    // pushes each body away from it.
    glm::vec3 at = other.GetTransform().Position();
    if (!killed) CreditKill(KillCause::Explosion, dynamic_cast<engine::Component*>(explosion));
    Kill(KillType::Explosion, at, glm::vec3(0), explosion->ExplosionForce());
    if (level_ && level_->Effect()) level_->Effect()->SetWorld("HitEffect_A", at);
}

// --- death -----------------------------------------------------------------------------------------

void Enemy::Kill(KillType killType, glm::vec3 hitPos, glm::vec3 forceDir, float force) {
    // Played before the guard, so another hit on an enemy already killed still makes a sound.
    PlayDeadSound();
    if (killed) return;
    // Set before the listeners run, so one that leads back to Kill or SetDead cannot record the
    // death twice.
    killed = true;
    RecordDeath();
    onKilled.Invoke();
    StartCoroutine(CoKill(killType, hitPos, forceDir, force));
}

// First step of both a kill and a grab: frees the ragdoll and takes the main collider and body out
// of play. CoGrab passes true to start from rest; CoKill passes false, so the bodies keep the
// motion they have.
void Enemy::GoLimp(bool stopBodies) {
    for (auto& rb : ragdollRigidbodies) {
        if (!rb) continue;
        rb->SetConstraints(engine::RigidbodyConstraints::None);
        if (stopBodies) {
            rb->SetVelocity(glm::vec3(0));
            rb->SetAngularVelocity(glm::vec3(0));
        }
    }
    if (collider) collider->SetEnabled(false);
    if (rigidBody) rigidBody->SetKinematic(true);
    SetMeshMaterial(deadMaterial);
    // A held enemy is not killed and LateUpdate still runs for it, so both looks are ended here to
    // stop them turning the head against the ragdoll.
    look = false;
    coForceLookAt.reset();
    if (enemyParent_) enemyParent_->EnemyHit(*this);
    SetEyeScale(glm::vec3(kSmallEyes));
}

// Works in stages with a physics step between them: limp in the dead material, then loose from the
// animator and on the dead layer, then pushed, and last back in the body material and reported to
// the group. The arguments are taken by value because the routine outlives its caller.
engine::Routine Enemy::CoKill(KillType killType, glm::vec3 hitPos, glm::vec3 forceDir, float force) {
    GoLimp(false);
    co_yield engine::WaitForFixedUpdate{};

    PlayImpactSound();
    DestroyAnimator();
    SetRagdollLayer(kLayerDead);
    // Old motion is cleared one step ahead of the push; clearing it afterwards would cancel the
    // push.
    if (isKillVelocityOnCollision)
        for (auto& rb : ragdollRigidbodies)
            if (rb) {
                rb->SetVelocity(glm::vec3(0));
                rb->SetAngularVelocity(glm::vec3(0));
            }
    co_yield engine::WaitForFixedUpdate{};

    for (auto& rb : ragdollRigidbodies) {
        if (!rb) continue;
        rb->SetConstraints(engine::RigidbodyConstraints::None);
        glm::vec3 bodyPos = rb->GetTransform().Position();
        if (killType == KillType::Punch) {
            // The share falls with distance from the hit: 1 at the point itself, 0.5 at one unit,
            // 0 from two units on. A punch uses a fixed strength of 50, so a body one unit away
            // gets an impulse of 25.
            float falloff = 1 - std::min(0.5f * glm::distance(bodyPos, hitPos), 1.0f);
            rb->AddForceAtPosition(SafeNormalize(forceDir) * 50.0f * falloff, hitPos,
                                   engine::ForceMode::Impulse);
        } else {
            // The direction runs from the hit to the body, so a positive force pushes away and a
            // negative one pulls in.
            rb->AddForceAtPosition(SafeNormalize(bodyPos - hitPos) * force, hitPos,
                                   engine::ForceMode::Impulse);
        }
    }
    co_yield engine::WaitForFixedUpdate{};

    SetMeshMaterial(bodyMaterial);
    if (enemyParent_) enemyParent_->Kill(*this);
    // Must stay last, since switching the component off stops its coroutines, this one included.
    SetEnabled(false);
}

void Enemy::KillWithEffect(KillType killType, glm::vec3 hitPos, glm::vec3 forceDir, float force) {
    if (!engine::App::IsDevelopment()) engine::Haptics::PlayEmphasis(0.5f, 0);
    if (level_) {
        // Hit stop and effect come before the killed check inside Kill, so they also play for a
        // corpse. No credit is set here; a caller that wants one calls CreditKill first.
        level_->HitStop(0.21f);
        if (level_->Effect()) level_->Effect()->SetWorld("HitEffect_A", hitPos);
    }
    Kill(killType, hitPos, forceDir, force);
}

void Enemy::SetDead() {
    // The reaction runs on its own component: this one is switched off below, which would stop it.
    // It runs once: a second SetDead (a corpse thrown again) shows nothing more.
    if (HitReactionActive() && !abTestHitReaction->ReactionStarted() &&
        abTestHitReaction->TryHitAction(bodyMaterial))
        abTestHitReaction->StartCoroutine(abTestHitReaction->ApplyABTestHitReaction(
            _chest ? _chest : engine::Ref<engine::SceneObject>(&Object()), bodyMaterial));
    // Done before the killed check, so a corpse that was picked up leaves the held layer again.
    SetRagdollLayer(kLayerDead);
    if (killed) return;
    PlayImpactSound();
    PlayDeadSound();
    killed = true;
    RecordDeath();
    onKilled.Invoke();
    // A grab may have left the dead material on the mesh, so the body material is put back.
    SetMeshMaterial(bodyMaterial);
    if (enemyParent_) enemyParent_->Kill(*this);
    SetEnabled(false);
}

void Enemy::CreditKill(KillCause cause, engine::Component* by) {
    // A death already recorded keeps its cause. While the enemy lives, each new credit replaces
    // the one before.
    if (killed) return;
    creditCause_ = cause;
    creditBy_ = by;
}

// The order of the tests decides the cause: another enemy first, then a prop, then the hand, then
// a mechanic, and otherwise a plain impact. A prop moved by a mechanic still counts as Prop, but
// the mechanic is named as the one responsible.
void Enemy::CreditContact(const engine::Collision& collision) {
    engine::SceneObject* other = collision.gameObject;
    if (!other) return CreditKill(KillCause::Impact, nullptr);
    if (Enemy* enemy = other->GetComponentInParent<Enemy>()) return CreditKill(KillCause::Enemy, enemy);
    // Only the touched object and its body's own object: a level root may carry level-wide scripts.
    engine::SceneObject* body = collision.rigidbody ? &collision.rigidbody->Object() : other;
    engine::Component* mechanic = MechanicInParents(*other, body);
    // Falls back to a mechanic that moves this body from elsewhere and so has no component on it.
    if (!mechanic) mechanic = LevelRecord::Current().DriverOf(*body);
    if (auto* prop = other->GetComponentInParent<ThrowableObject>())
        return CreditKill(KillCause::Prop, mechanic ? mechanic : prop);
    if (auto* hand = other->GetComponentInParent<Hand>()) return CreditKill(KillCause::Hand, hand);
    CreditKill(mechanic ? KillCause::Gimmick : KillCause::Impact, mechanic);
}

void Enemy::RecordDeath() {
    LevelRecord::Current().Kill(creditCause_, creditBy_.Get());
    // Cleared after use, so an old culprit is not carried over.
    creditCause_ = KillCause::Script;
    creditBy_ = nullptr;
}

// --- grab and throw --------------------------------------------------------------------------------

void Enemy::SetGrabbed() {
    if (IsActiveAndEnabled()) {
        StartCoroutine(CoGrab());
    } else {
        // A dead enemy (component off) is picked up as the ragdoll it already is: both steps at once.
        engine::Routine grab = CoGrab();
        while (grab.Resume()) {
        }
    }
    // CoGrab moves only the ragdoll parts to the held layer, so attached equipment is moved here.
    ChangeEquipmentLayer(kLayerHeld);
    isGrabbed_ = true;
    throwableState_ = ThrowableState::Grabbed;
    PlayImpactSound();  // the punch lands
    if (HitReactionActive()) abTestHitReaction->GrabbedEnemy(bodyMaterial);
}

void Enemy::StartGrabSequence() {
    // Runs the limp sequence alone, without the held state, the equipment layer or the reaction,
    // and does nothing while the component is off.
    if (IsActiveAndEnabled()) StartCoroutine(CoGrab());
}

engine::Routine Enemy::CoGrab() {
    // A held enemy starts from rest so the hand's joints alone move it.
    GoLimp(true);
    co_yield engine::WaitForFixedUpdate{};

    DestroyAnimator();
    SetRagdollLayer(kLayerHeld);
    PlayDeadSound();
}

void Enemy::Throw(glm::vec3 hitPos, glm::vec3 forceDir, float force) {
    throwableState_ = ThrowableState::Thrown;
    std::vector<engine::RigidBody*> bodies;
    // The bodies of a grab point may also be in the ragdoll list; without this check such a body
    // would get the impulse twice.
    auto add = [&bodies](engine::RigidBody* rb) {
        if (rb && std::find(bodies.begin(), bodies.end(), rb) == bodies.end()) bodies.push_back(rb);
    };
    for (auto& rb : ragdollRigidbodies) add(rb.Get());
    if (AbTests::AccuracyUp)
        for (auto& gp : grabPointList)
            if (gp) {
                add(gp->TopPoint());
                add(gp->BottomPoint());
            }
    // Every body receives the full impulse, not a share: ten bodies at force 5 take 50 in total.
    glm::vec3 impulse = SafeNormalize(forceDir) * force;
    for (engine::RigidBody* rb : bodies) {
        rb->SetConstraints(engine::RigidbodyConstraints::None);
        rb->AddForceAtPosition(impulse, hitPos, engine::ForceMode::Impulse);
    }
    ChangeEquipmentLayer(0);
    if (HitReactionActive()) abTestHitReaction->Throw(bodyMaterial);
    isGrabbed_ = false;
}

// Uses the fastest ragdoll body, not an average, so a single whipping limb can set the result.
// Without bodies it is 0.
float Enemy::FlightSpeed() const {
    float fastest = 0;
    for (const auto& rb : ragdollRigidbodies)
        if (rb) fastest = std::max(fastest, glm::length(rb->Velocity()));
    return fastest;
}

void Enemy::KillVelocity() {
    std::unordered_set<engine::RigidBody*> seen;
    auto stop = [&seen](engine::RigidBody* rb) {
        // insert reports false for a body already seen, so one shared by the ragdoll and a grab
        // point is stopped once.
        if (!rb || !seen.insert(rb).second) return;
        rb->SetVelocity(glm::vec3(0));
        rb->SetAngularVelocity(glm::vec3(0));
    };
    for (auto& rb : ragdollRigidbodies) stop(rb.Get());
    for (auto& gp : grabPointList)
        if (gp) {
            stop(gp->TopPoint());
            stop(gp->BottomPoint());
        }
}

GrabPoint* Enemy::GetNearestGrabPoint(glm::vec3 hitPosition) {
    return NearestGrabPoint(grabPointList, hitPosition);
}

// --- animation, look, forces -----------------------------------------------------------------------

void Enemy::ChangeAnimation(const std::string& name) {
    if (name.empty() || !animator) return;
    auto clip = engine::Resources::TryLoad<engine::AnimationClip>("Animations/" + name);
    if (!clip) {
        engine::Log::Error("Enemy '" + Object().Path() + "': no animation clip 'Animations/" + name +
                           "' (Animations/" + name +
                           ".anim.json), asked for by its animationName or a level "
                           "script; it plays Animations/Walk instead");
        clip = engine::Resources::Load<engine::AnimationClip>("Animations/Walk");
    }
    // Override the template's own controller, not an earlier override of it.
    std::shared_ptr<const engine::RuntimeAnimatorController> base = animator->Controller();
    if (auto* previous = dynamic_cast<const engine::AnimatorOverrideController*>(base.get()))
        base = previous->Wrapped();
    if (base) {
        auto overrides = std::make_shared<engine::AnimatorOverrideController>(base);
        overrides->Set("Default", clip);
        animator->SetController(overrides);
    }
    // Also undoes StopAnimation, which leaves the speed at 0.
    animator->speed = animatorSpeed;
    animator->Update(0);
    animator->Play("Default", 0, 0);
    // A test for the start of the name: "SittingIdle" would match, "IdleSitting" would not.
    if (name.rfind("Sitting", 0) == 0) {
        if (auto* capsule = GetComponent<engine::CapsuleCollider>()) {
            capsule->SetHeight(capsule->Height() * sittingHeightMultiplier);
            capsule->SetCenter(sittingCenter);
        }
    }
}

void Enemy::StopAnimation() {
    if (animator) animator->speed = 0;
}

void Enemy::SwitchFreePoseMode(bool freePose) {
    if (!animator) return;
    // The flag also switches off the gravity in FixedUpdate; the body constraints are left as they
    // are.
    isFreePose = freePose;
    animator->SetEnabled(!freePose);
}

void Enemy::SetIsKinematic(bool isKinematic) {
    for (auto& rb : ragdollRigidbodies)
        if (rb) rb->SetKinematic(isKinematic);
}

void Enemy::ApplyForce(glm::vec3 force) {
    // Each body gets the whole impulse at its own position, so the force is not divided among
    // them.
    for (auto& rb : ragdollRigidbodies)
        if (rb) rb->AddForceAtPosition(force, rb->GetTransform().Position(), engine::ForceMode::Impulse);
}

void Enemy::ForceLookAt(engine::Transform& forceLookPoint) {
    // With the flag off, the call also ends a forced look already under way.
    if (!lookWhenOtherDead) {
        coForceLookAt.reset();
        return;
    }
    // Replaces any look in progress, so the latest call wins; LateUpdate advances it.
    coForceLookAt.emplace(CoForceLookAt(&forceLookPoint.Object()));
}

engine::Routine Enemy::CoForceLookAt(engine::Ref<engine::SceneObject> point) {
    if (!head || !point) co_return;
    engine::Transform& h = head->GetTransform();
    // Aims two units above the point. The rotation is worked out once, so the head does not follow
    // a point that moves.
    glm::quat to = HeadLookRotation(point->GetTransform().Position() + glm::vec3(0, 2, 0));
    co_yield util::ManualCoroutine::CoLerp(0, [&](float) { h.SetRotation(to); });
    SetEyeScale(glm::vec3(kSmallEyes));
    // The lambdas capture by reference, which holds across the waits because the locals live in
    // this routine's frame.
    co_yield util::ManualCoroutine::CoLerp(0.3f, [&](float) { h.SetRotation(to); });
    glm::quat from = to;
    // Read when the hold ends, so the last 0.1 s turns from the forced look to the rotation the
    // head has at that moment.
    glm::quat back = h.Rotation();
    SetEyeScale(eyeScale_);
    co_yield util::ManualCoroutine::CoLerp(0.1f, [&](float t) { h.SetRotation(glm::slerp(from, back, t)); });
}

// --- helpers ---------------------------------------------------------------------------------------

void Enemy::SetMeshMaterial(const std::shared_ptr<const engine::Material>& material) {
    // A null material leaves the current one on, so an enemy without a dead material keeps its
    // look when it goes limp.
    if (mesh && material) mesh->SetSharedMaterial(material);
}

void Enemy::SetEyeScale(glm::vec3 scale) {
    for (auto& eye : eyes)
        if (eye) eye->GetTransform().SetLocalScale(scale);
}

void Enemy::SetRagdollLayer(int layer) {
    for (auto& part : ragdollParts)
        if (part) part->Object().SetLayer(layer);
}

void Enemy::ChangeEquipmentLayer(int layer) {
    for (auto& item : grabableEquipmentList) {
        // Equipment that no longer has a joint has come off the enemy and keeps its own layer.
        if (!item || !item->GetComponent<engine::Joint>()) continue;
        if (auto* throwable = item->GetComponent<ThrowableObject>()) throwable->ChangeThrowableLayer(layer);
    }
}

void Enemy::DestroyAnimator() {
    if (!animator) return;
    // Switched off first, so it stops posing the bones whenever the scene carries out the
    // destruction.
    animator->SetEnabled(false);
    GetScene().Destroy(animator.Get());
}

namespace {

// One take of `clips` at a random pitch on `source`: the same hit never sounds twice alike.
void PlayVaried(engine::AudioSource* source,
                const std::vector<std::shared_ptr<const engine::AudioClip>>& clips, float minPitch,
                float maxPitch) {
    if (!source || clips.empty()) return;
    // Relies on the integer Range leaving out its upper bound, since the size is one past the last
    // index.
    const auto& clip = clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))];
    if (!clip) return;
    source->pitch = engine::Random::Range(minPitch, maxPitch);
    source->PlayOneShot(clip);
}

}  // namespace

void Enemy::PlayDeadSound() {
    // Two layers under the impact: the body's thud and the cry.
    PlayVaried(bodyAudioSource.Get(), bodySEs, 0.85f, 1.1f);
    // Uses a second source, so the cry has its own pitch apart from the thud.
    PlayVaried(deadAudioSource.Get(), deadSEs, 0.92f, 1.12f);
}

void Enemy::PlayImpactSound() {
    if (!hitSEs.empty()) {
        PlayVaried(audioSource.Get(), hitSEs, 0.9f, 1.15f);
    } else if (audioSource && audioSource->clip) {
        // With no hit sounds listed, the source's own clip is played within a narrower pitch
        // range.
        audioSource->pitch = engine::Random::Range(1.0f, 1.05f);
        audioSource->PlayOneShot(audioSource->clip);
    }
}

bool Enemy::HitReactionActive() const {
    // Covers the null check too, so callers use abTestHitReaction directly once this returns true.
    return abTestHitReaction && AbTests::HitReaction == AbTests::HitReactionTest::HitReaction;
}

}  // namespace game
