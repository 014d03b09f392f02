/*
 * Runs the hand from pointer input through punch, grab and throw. A press aims, a lift starts
 * CoPunch, and a contact on the way out may call Attach, which ties the object to the hand's
 * joints; PunchArrived then brings the hand back, empty or carrying. A later lift runs CoThrow,
 * which swings the arm and calls Release. handState_ decides what a pointer step means, while
 * flags such as canMove_, punchOut_ and throwing_ mark phases within a state. Init has to run
 * first, since it stores the level and player and prepares the joints.
 */
#include "game/player/Hand.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/services/Haptics.h"
#include "engine/services/MeshShatter.h"
#include "engine/tween/Tweens.h"
#include "game/core/AbTests.h"
#include "game/core/Contacts.h"
#include "game/core/EffectManager.h"
#include "game/core/LevelServices.h"
#include "game/core/RigidbodyEvent.h"
#include "game/player/GrabPoint.h"
#include "game/player/GrabTrigger.h"
#include "game/player/InputManager.h"
#include "game/player/ObjectHitEffect.h"
#include "game/player/ThrowableObject.h"

namespace game {

namespace {

std::string Vec(glm::vec3 v) {
    char buf[96];
    // Very large values can need more than the 96 characters; snprintf then cuts the text and
    // still terminates it.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// The ragdoll (an enemy) a touched body belongs to: the nearest one up the hierarchy.
IThrowableObject* RagdollInParent(const engine::SceneObject& touched) {
    for (const engine::SceneObject* o = &touched; o; o = o->ParentObject())
        for (IThrowableObject* t : o->GetComponents<IThrowableObject>())
            if (t->type() == IThrowableObject::ThrowableType::Ragdoll) return t;
    return nullptr;
}

bool Shatters(const engine::SceneObject& touched) {
    // Looks at the touched object itself and not at its parents; one contact handler that asks for
    // it is enough.
    for (const IHandContact* c : touched.GetComponents<IHandContact>())
        if (c->ShattersOnHandContact()) return true;
    return false;
}

glm::vec3 PositionOf(const engine::Ref<engine::SceneObject>& o) {
    // An unset marker yields the world origin, so a hand without its marker transforms is moved
    // there.
    return o ? o->GetTransform().Position() : glm::vec3(0);
}

}  // namespace

engine::Transform& Hand::Body() const { return rigidbody ? rigidbody->GetTransform() : GetTransform(); }

IThrowableObject* Hand::GrabbedThrowable() const {
    // The held object is stored as a component, so the interface has to be recovered by a
    // cross-cast; with nothing stored the result is null.
    return dynamic_cast<IThrowableObject*>(grabbedThrowable_.Get());
}

void Hand::Init(LevelServices& level, engine::Transform& playerTrans, float force) {
    level_ = &level;
    playerTrans_ = &playerTrans.Object();
    throwForce = force;
    // Every layer except the player's, so the ray that looks for hit effects does not stop at the
    // player's own colliders.
    nonPlayerLayerMask_ = ~engine::LayerMask::Of(engine::LayerMask::NameToLayer("Player"));
    if (rigidbody) {
        // Contacts are reported on the object that carries the body, which need not be the one
        // that carries this component, so a relay placed there passes them on.
        auto* relay = rigidbody->Object().AddComponent<RigidbodyEvent>();
        relay->onCollisionEnter = [this](const engine::Collision& c) { OnHandCollision(c); };
        // Joints not named in the template are taken from the body in order: top, bottom, fixer.
        auto joints = rigidbody->Object().GetComponents<engine::CharacterJoint>();
        // The index belongs to the slot: when the template names the top joint alone, the bottom
        // slot still takes joints[1] and not the first free one.
        if (!topGrabber && joints.size() > 0) topGrabber = joints[0];
        if (!bottomGrabber && joints.size() > 1) bottomGrabber = joints[1];
        if (!fixerGrabber && joints.size() > 2) fixerGrabber = joints[2];
        if (!fixedJointGrabber) fixedJointGrabber = rigidbody->Object().GetComponent<engine::FixedJoint>();
        if (!configurableJointGrabber)
            configurableJointGrabber = rigidbody->Object().GetComponent<engine::ConfigurableJoint>();
    }
    // An unconnected joint would tie the hand to the world; they hold nothing until a grab.
    for (engine::Joint* j :
         {static_cast<engine::Joint*>(topGrabber.Get()), static_cast<engine::Joint*>(bottomGrabber.Get()),
          static_cast<engine::Joint*>(fixerGrabber.Get()),
          static_cast<engine::Joint*>(fixedJointGrabber.Get()),
          static_cast<engine::Joint*>(configurableJointGrabber.Get())})
        if (j) j->Disconnect();
    glm::vec3 s = Body().LocalScale();
    // Negating x and z together equals a half turn about y, so the mesh is not turned inside out:
    // (1, 1, 1) becomes (-1, 1, -1). It is taken from the scale before the first punch; running
    // Init again after one would flip it back.
    flipScale_ = glm::vec3(-s.x, s.y, -s.z);
    handState_ = HandState::EmptyHanded;
    // The collider stays off except while a punch is on its way out: CoPunch switches it on and
    // PunchArrived off again.
    if (collider) collider->SetEnabled(false);
    if (!enableTrail) SetTrailTime(0);
}

// --- pointer steps -----------------------------------------------------------------------------------

void Hand::JustPointerDown() {
    // Presses in other states do nothing here. One made during a throw is picked up at its end by
    // TakeTapDuringThrow.
    if (handState_ == HandState::EmptyHanded) {
        handState_ = HandState::Grab;
        TargetGrab();
    } else if (handState_ == HandState::Grabbed && AbTests::HoldAloft) {
        StartPullBack();
    }
}

void Hand::PointerDown(glm::vec3 targetPos) {
    // The state is still Grab while the fist flies out, so canMove_ is what tells aiming from
    // punching. Without it a pointer move would turn the hand in flight.
    if (handState_ != HandState::Grab || !canMove_) return;
    Trigger("triggerGrabReady");
    LookAt(targetPos);
}

void Hand::JustPointerUp(glm::vec3 targetPos) {
    // The state is left at Grab here. A contact during the flight turns it into Grabbed, and
    // PunchArrived turns an empty punch back into EmptyHanded.
    if (handState_ == HandState::Grab) {
        StartCoroutine(CoPunch(targetPos));
        if (enableTrail) SetTrailTime(TRAIL_TIME);
    } else if (throwing_) {
        // A quick double tap: the second lift aims the next punch instead of throwing the same body again.
        queuedPunch_ = targetPos;
    } else if ((handState_ == HandState::Grabbed && !AbTests::HoldAloft) ||
               (handState_ == HandState::PullBack && AbTests::HoldAloft)) {
        // With HoldAloft off, the next lift after a catch throws. With it on, a press must first
        // have moved the hand to PullBack, and the lift that ends that press throws.
        Throw(targetPos);
    }
}

bool Hand::MoveInFlight() {
    if (punchOut_ || isGrabbing_ || throwing_) return true;
    auto* thrown = dynamic_cast<IThrowableObject*>(thrown_.Get());
    // The time limit ends the wait for a body that never slows down, for example one that keeps
    // falling.
    if (!thrown || engine::Time::Seconds() - thrownAt_ > kMaxFlightTime) return false;
    float speed = thrown->FlightSpeed();
    thrownTopSpeed_ = std::max(thrownTopSpeed_, speed);
    // Two limits must both be exceeded: a fixed speed, and a share of the highest speed seen since
    // the release. The peak is sampled by this method itself, so it has to be polled throughout
    // the flight to be of use.
    bool flying = speed > kLandedSpeed && speed > kLandedFraction * thrownTopSpeed_;
    if (!flying) thrown_ = nullptr;  // landed: its tumble afterwards is not the throw any more
    return flying;
}

void Hand::CancelAim() {
    // canMove_ keeps a punch already under way from being cancelled, as its state is Grab too.
    if (handState_ != HandState::Grab || !canMove_) return;
    // The jitter ends before the hand is put back, so that no shake step writes over the rest
    // position.
    KillTween(shakeTween_);
    canMove_ = false;
    handState_ = HandState::EmptyHanded;
    Body().SetPosition(PositionOf(resetTransform));
    if (playerTrans_)
        Body().SetRotation(engine::LookRotation(playerTrans_->GetTransform().Forward(), PlayerUp()));
}

void Hand::Throw(glm::vec3 targetPos) {
    if (throwing_) return;
    throwing_ = true;
    // Forgets a tap left from an earlier throw; otherwise it would set off a punch at the end of
    // this one.
    queuedPunch_.reset();
    StartCoroutine(CoThrow(targetPos));
}

void Hand::Impulse() {
    // Bound to the grab and launch poses: a landed grab knocks, a throw's swing shakes harder.
    if (level_) level_->ShakeForHit(handState_ == HandState::Grabbed ? 0.6f : 0.9f);
}

// --- aiming and punching -----------------------------------------------------------------------------

void Hand::TargetGrab() {
    // PunchComplete calls this whenever the pointer is down, even with a catch in the hand; this
    // test makes such a call do nothing.
    if (handState_ != HandState::Grab) return;
    KillTween(tween_);
    KillTween(shakeTween_);
    StartJitter(0.1f);
    Body().SetLocalScale(flipScale_);
    Body().SetPosition(PositionOf(resetTransform));
    canMove_ = true;
    if (collider) collider->SetEnabled(false);
    if (rigidbody) rigidbody->SetTransformWritesPlace(false);
    onGrab.Invoke();
}

engine::Routine Hand::CoPunch(glm::vec3 targetPos) {
    KillTween(tween_);
    KillTween(shakeTween_);
    punching_ = true;
    engine::Transform& body = Body();
    body.SetLocalScale(flipScale_);
    body.SetPosition(PositionOf(resetTransform));
    LookAt(targetPos);
    // From here on PointerDown no longer turns the hand and CancelAim no longer applies.
    canMove_ = false;
    punchOut_ = true;
    if (collider) collider->SetEnabled(true);
    // A punch starts at thirty times its length a second: as a moving kinematic body the hand gave
    // whatever it touched and did not grab that speed, out and back (a living enemy slid off its level
    // and fell for a kilometre). Out, and back when empty, it is placed: it pushes what it meets out of
    // its way.
    if (rigidbody) rigidbody->SetTransformWritesPlace(true);
    PlayOneShot(punchSe);
    // Gives this punch its own number. OnHandCollision stores it on a grabbed enemy and so
    // recognises further contacts of the same punch.
    punchId_ += 1;
    onStartPunch.Invoke();

    glm::vec3 start = body.Position();
    // Ten lengths a second on average over 0.1 s, times the starting slope 3 of OutCubic, make the
    // thirty mentioned above. The tween runs in the physics step, in time with the contacts it
    // causes.
    tween_ = engine::Tweens::Move(body, targetPos, 0.1f)
                 .SetEase(engine::Ease::OutCubic)
                 .SetUpdate(engine::UpdateType::Fixed)
                 .OnComplete([this] { PunchArrived(); });
    CollectHitEffects(start, targetPos);
    if (!pendingHitEffects_.empty()) tween_.OnUpdate([this, start] { PlayPassedHitEffects(start); });
    co_return;
}

void Hand::CollectHitEffects(glm::vec3 start, glm::vec3 targetPos) {
    // Cleared before the early return, so effects left from the last punch cannot play during this
    // one.
    pendingHitEffects_.clear();
    glm::vec3 dir = SafeNormalize(targetPos - start);
    if (dir == glm::vec3(0)) return;
    // The distances stored below count from this shifted origin, but PlayPassedHitEffects measures
    // travel from start. A surface 1.0 from start is stored as 0.85, so its effect plays about
    // 0.15 before the hand's pivot gets there.
    glm::vec3 origin = start + 0.15f * dir;
    float length = glm::distance(start, targetPos);
    // At most as many hits as rayHits_ has room for are reported; the order of the hits does not
    // matter, since each keeps its own distance.
    int n = engine::Physics::RaycastNonAlloc(origin, dir, rayHits_, length, nonPlayerLayerMask_);
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& hit = rayHits_[static_cast<size_t>(i)];
        if (!hit.collider) continue;
        if (auto* effect = hit.collider->Object().GetComponent<ObjectHitEffect>())
            pendingHitEffects_.push_back({hit.point, hit.normal, glm::distance(origin, hit.point), effect});
    }
}

void Hand::PlayPassedHitEffects(glm::vec3 start) {
    float travelled = glm::distance(start, Body().Position());
    // An entry leaves the list as it plays, so each effect plays once per punch. An entry whose
    // effect has gone is removed without playing.
    std::erase_if(pendingHitEffects_, [&](const PendingHitEffect& e) {
        if (e.distance > travelled) return false;
        if (e.effect) e.effect->Play(e.point, e.normal);
        return true;
    });
}

void Hand::PunchArrived() {
    punchOut_ = false;
    onExtendedPunch.Invoke();
    if (collider) collider->SetEnabled(false);
    // Attach may have set Grabbed while the fist was on its way; the flag chooses the target, the
    // duration and the way the body is moved home.
    bool carrying = handState_ == HandState::Grabbed;
    // What it carries home hangs on its joints, which follow a moving hand and not a placed one.
    if (carrying && rigidbody) rigidbody->SetTransformWritesPlace(false);
    glm::vec3 to = carrying ? PositionOf(grabbedTransform) : PositionOf(resetTransform);
    float time = carrying ? CarryReturnTime(glm::distance(Body().Position(), to)) : kReturnTime;
    tween_ = engine::Tweens::Move(Body(), to, time)
                 .SetDelay(0.1f)
                 .SetEase(engine::Ease::InCubic)
                 .SetUpdate(engine::UpdateType::Fixed)
                 .OnComplete([this] { PunchComplete(); });
    // An empty hand is free again as soon as it turns back, so a press during the return can
    // already start the next aim.
    if (handState_ == HandState::Grab)
        handState_ = HandState::EmptyHanded;
    else if (handState_ == HandState::Grabbed)
        Trigger("triggerGrab");
    if (enableTrail) SetTrailTime(0);
}

float Hand::CarryReturnTime(float distance) {
    // The ease ends at three times the mean speed: a far catch dragged home in the usual time would
    // pull its ragdoll through the joints at hundreds of m/s.
    return std::max(kReturnTime, 3 * distance / kMaxCarrySpeed);
}

void Hand::PunchComplete() {
    punching_ = false;
    if (rigidbody) rigidbody->SetTransformWritesPlace(false);
    if (level_ && level_->Input() && level_->Input()->pointerDown) TargetGrab();
    onCompletePunch.Invoke();
}

// --- contacts ----------------------------------------------------------------------------------------

void Hand::OnHandCollision(const engine::Collision& collision) {
    glm::vec3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : Body().Position();
    engine::RigidBody* otherBody = collision.rigidbody;
    // Pieces of something already shattered give no grab, effect or hit stop; otherwise flying
    // debris would set off a new series of them. The contact handlers at the end still hear of
    // them.
    if (otherBody && !otherBody->Object().CompareTag(engine::MeshShatter::kFragmentTag)) {
        engine::SceneObject& touched = otherBody->Object();
        auto* throwable = touched.GetComponentInParent<IThrowableObject>();
        auto* grabTrigger = touched.GetComponentInParent<GrabTrigger>();
        // With ObjectGrab off a prop goes to the other branch, where no ragdoll is found above it
        // and it gets the plain hit effect.
        if (throwable && AbTests::ObjectGrab &&
            throwable->type() == IThrowableObject::ThrowableType::Object) {
            auto* prop = dynamic_cast<ThrowableObject*>(throwable);
            // Another hand (a mirrored one) may hold it already; two carriers would tear it apart.
            if (prop && !isGrabbing_ && prop->throwableState() != IThrowableObject::ThrowableState::Grabbed) {
                Attach(*prop, collision);
                prop->SetGrabbed();
                if (grabTrigger) grabTrigger->OnGrab();
            }
        } else {
            IThrowableObject* enemy = RagdollInParent(touched);
            // An enemy that is not ready or is already held is treated as none at all, so the
            // touch gives just the hit effect.
            if (enemy &&
                (!enemy->Ready() || enemy->throwableState() == IThrowableObject::ThrowableState::Grabbed))
                enemy = nullptr;
            // Punch 7 stores 7 on the enemy it grabs, so later contacts of that punch see 7 >= 7
            // and are skipped, while punch 8 passes again. Without this a ragdoll touched at
            // several limbs would be handled several times.
            bool handledThisPunch = enemy && enemy->punchId >= punchId_;
            if (!handledThisPunch) {
                if (!enemy) {
                    if (level_ && level_->Effect()) level_->Effect()->SetWorld("HitEffect_A", point);
                } else if (!isGrabbing_) {
                    enemy->punchId = punchId_;
                    enemy->SetGrabbed();
                    Attach(*enemy, collision);
                    if (grabTrigger) grabTrigger->OnGrab();
                }
            }
        }
        if (!engine::App::IsDevelopment()) engine::Haptics::PlayEmphasis(0.2f, 0);
        if (Shatters(touched)) {
            if (audioSource) audioSource->pitch = engine::Random::Range(0.9f, 1.1f);
            PlayOneShot(breakSE);
            engine::MeshShatter::Shatter(touched);
            if (level_) level_->HitStop(0.2f);
        } else if (level_) {
            level_->HitStop(0.1f);
        }
    }
    if (collision.gameObject) {
        // Runs after the grab and shatter steps, and also for objects without a rigid body, so a
        // handler sees the hand in its new state.
        for (IHandContact* contact : collision.gameObject->GetComponents<IHandContact>())
            contact->OnHandContact(collision);
    }
}

bool Hand::Attach(IThrowableObject& throwable, const engine::Collision& collision) {
    glm::vec3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : Body().Position();
    GrabPoint* gp = throwable.GetNearestGrabPoint(point);
    grabPoint_ = gp;
    // Without an active grab point nothing is attached and the state stays as it was, so the punch
    // returns empty.
    if (!gp) return false;
    if (topGrabber) topGrabber->SetConnectedBody(gp->TopPoint());
    if (bottomGrabber) bottomGrabber->SetConnectedBody(gp->BottomPoint());
    grabbedThrowable_ = dynamic_cast<engine::Component*>(&throwable);
    grabbedRigidbody_ = gp->TopPoint();
    grabbedRigidbody2_ = gp->BottomPoint();
    for (engine::RigidBody* rb : {grabbedRigidbody_.Get(), grabbedRigidbody2_.Get()})
        if (rb) {
            // Such heavy drag keeps the two held bodies from swinging freely on the joints.
            // Release has to take it off again before the throw, or the body would hardly fly.
            rb->SetDrag(1000);
            rb->SetAngularDrag(1000);
        }
    isGrabbing_ = true;
    handState_ = HandState::Grabbed;
    return true;
}

// --- throwing ----------------------------------------------------------------------------------------

engine::Routine Hand::CoThrow(glm::vec3 targetPos) {
    engine::Transform& body = Body();
    bool forced = false;
    if (AbTests::HoldAloft && pullbackSequence_.IsActive()) {
        // A lift can come before the pull-back has finished. Completing it runs the callback from
        // StartPullBack, which starts the jitter, so the jitter must be ended after this step and
        // not before.
        pullbackSequence_.Complete();
        body.SetPosition(PositionOf(pullbackTransform));
        body.SetRotation(engine::EulerToQuat({pullbackXAngle, 0, 0}));
        forced = true;
    }
    KillTween(tween_);
    if (shakeTween_.IsActive()) {
        shakeTween_.Kill(true);
        forced = true;
    }
    // Gives physics one step at the pose the hand was just forced into before the swing starts.
    if (AbTests::HoldAloft && forced) co_yield engine::WaitForFixedUpdate{};

    punching_ = true;
    canMove_ = false;
    throwRunning_ = true;
    glm::vec3 initial = body.Position();
    engine::Sequence seq = engine::Tweens::CreateSequence(GetScene());
    seq.SetTarget(this);  // killed with the hand (OnDestroy): its steps call into the hand
    if (!AbTests::HoldAloft) {
        // The pull-back takes pull seconds, then come a rest of 0.05 s and a swing of 0.12 s. With
        // a pull of 0.1 the swing runs from 0.15 s to 0.27 s. The two rotation tweens are inserted
        // at the same times and must move along if a duration changes.
        float pull = AbTests::PullbackSpeed;
        seq.Insert(0, engine::Tweens::Move(body, PositionOf(pullbackTransformForInstantThrow), pull)
                          .SetEase(engine::Ease::OutCubic));
        seq.AppendInterval(0.05f);
        seq.Append(
            engine::Tweens::Move(body, PositionOf(grabbedTransform), 0.12f).SetEase(engine::Ease::InCubic));
        seq.Insert(0, engine::Tweens::Float(0, 1, pull, [this, &body](float v) {
                          body.SetRotation(PlayerLocalRotation() *
                                           engine::EulerToQuat({-70 * v, 10 - 10 * v, 90 * v - 90}));
                      }).SetEase(engine::Ease::OutCubic));
        // Takes over where the first rotation ends: that one goes from (0, 10, -90) to (-70, 0, 0)
        // degrees and this one from (-70, 0, 0) to zero, so there is no jump between them.
        seq.Insert(pull + 0.05f,
                   engine::Tweens::Float(0, 1, 0.12f, [this, &body](float v) {
                       body.SetRotation(PlayerLocalRotation() * engine::EulerToQuat({70 * v - 70, 0, 0}));
                   }).SetEase(engine::Ease::InCubic));
        seq.SetUpdate(engine::UpdateType::Fixed);
        seq.OnComplete([this] { throwRunning_ = false; });
        co_yield engine::WaitUntil{[this] { return !throwRunning_; }};
        PlayOneShot(punchSe);
        if (AbTests::AccuracyUp && GrabbedThrowable()) {
            // The swing has given the held body a speed of its own. It is cleared and one physics
            // step passes, so that the throw starts from rest.
            GrabbedThrowable()->KillVelocity();
            co_yield engine::WaitForFixedUpdate{};
        }
        Release(targetPos);
    } else {
        glm::vec3 euler = engine::QuatToEuler(body.Rotation());
        engine::Transform* pivot = throwRotationBase ? &throwRotationBase->GetTransform() : nullptr;
        seq.Insert(
            0, engine::Tweens::Move(body, PositionOf(throwTransform), 0.12f).SetEase(engine::Ease::InCubic));
        // Only the x angle swings back to zero; y and z keep the values they had when the swing
        // began.
        seq.Insert(0, engine::Tweens::Float(pullbackXAngle, 0, 0.12f, [&body, euler](float x) {
                          body.SetRotation(engine::EulerToQuat({x, euler.y, euler.z}));
                      }).SetEase(engine::Ease::InCubic));
        if (pivot) {
            seq.Insert(0, engine::Tweens::Rotate(*pivot, glm::quat(1, 0, 0, 0), 0.12f));
            seq.Insert(0, engine::Tweens::LocalMove(*pivot, glm::vec3(0), 0.12f));
        }
        seq.SetUpdate(engine::UpdateType::Fixed);
        seq.OnComplete([this] { throwRunning_ = false; });
        (void)initial;
        // The object leaves the hand halfway through the 0.12 s swing, not at its end. The rest of
        // the swing then plays out empty, followed by a short pause.
        co_yield engine::WaitForSeconds{0.06f};
        PlayOneShot(punchSe);
        if (AbTests::AccuracyUp && GrabbedThrowable()) {
            GrabbedThrowable()->KillVelocity();
            co_yield engine::WaitForFixedUpdate{};
        }
        Release(targetPos);
        co_yield engine::WaitUntil{[this] { return !throwRunning_; }};
        co_yield engine::WaitForSeconds{0.12f};
    }

    handState_ = HandState::EmptyHanded;
    // Has to be cleared before the queued tap is taken below; while it is set, a lift is stored
    // instead of acted upon.
    throwing_ = false;
    Trigger("triggerGrabLaunch");
    tween_ = engine::Tweens::Move(body, PositionOf(resetTransform), 0.1f).SetEase(engine::Ease::OutCubic);
    if (rigidbody && playerTrans_)
        rigidbody->MoveRotation(engine::LookRotation(playerTrans_->GetTransform().Forward(), PlayerUp()));
    // Comes last because it may start a new aim, which ends the return tween just created and puts
    // the state back to Grab.
    TakeTapDuringThrow();
}

void Hand::TakeTapDuringThrow() {
    // Reading the tap also empties the queue, so it leads to one punch.
    std::optional<glm::vec3> queued = std::exchange(queuedPunch_, std::nullopt);
    bool held = level_ && level_->Input() && level_->Input()->pointerDown;
    if (!queued && !held) return;
    // The finger that went down during the wind-up aims now, as if it had pressed on an empty hand.
    handState_ = HandState::Grab;
    TargetGrab();
    // A finished tap punches at once at the stored target; a finger still down merely aims and
    // punches when it lifts.
    if (queued) {
        StartCoroutine(CoPunch(*queued));
        if (enableTrail) SetTrailTime(TRAIL_TIME);
    }
}

void Hand::Release(glm::vec3 targetPos) {
    for (engine::RigidBody* rb : {grabbedRigidbody_.Get(), grabbedRigidbody2_.Get()})
        if (rb) {
            rb->SetDrag(0.3f);
            rb->SetAngularDrag(0.3f);
        }
    isGrabbing_ = false;
    glm::vec3 top = grabbedRigidbody_ ? grabbedRigidbody_->GetTransform().Position() : Body().Position();
    // Aims from the held body and not from the hand, so the flight line passes through the target
    // even when the object hangs to one side. A target on that very point gives no direction.
    glm::vec3 dir = SafeNormalize(targetPos - top);
    IThrowableObject* held = GrabbedThrowable();
    if (held) {
        glm::vec3 carry = PositionOf(grabbedTransform);
        engine::Log::Info("xx " + Vec(targetPos) + ", " + Vec(top) + ", " + Vec(dir) + ", " + Vec(carry));
        held->Throw(carry, dir, throwForce);
        // From here MoveInFlight watches the body; its clock and its peak speed start afresh with
        // each throw.
        thrown_ = grabbedThrowable_;
        thrownAt_ = engine::Time::Seconds();
        thrownTopSpeed_ = 0;
    }
    for (engine::Joint* j :
         {static_cast<engine::Joint*>(topGrabber.Get()), static_cast<engine::Joint*>(bottomGrabber.Get()),
          static_cast<engine::Joint*>(fixerGrabber.Get()),
          static_cast<engine::Joint*>(fixedJointGrabber.Get()),
          static_cast<engine::Joint*>(configurableJointGrabber.Get())})
        if (j) j->Disconnect();
    // Told last, when the joints no longer hold the object.
    if (held) held->OnReleased();
}

void Hand::OnDestroy() {
    // A level destroyed in the middle of a throw (a retry, the showcase's end) must not leave
    // sequences running that call into this hand.
    engine::Tweens::Kill(this);
}

void Hand::StartPullBack() {
    if (pullbackSequence_.IsActive()) return;
    engine::Transform& body = Body();
    glm::vec3 initial = body.Position();
    glm::vec3 back = PositionOf(pullbackTransform);
    pullbackSequence_ = engine::Tweens::CreateSequence(GetScene());
    pullbackSequence_.SetTarget(this);
    pullbackSequence_.Insert(
        0, engine::Tweens::Float(0, 1, 0.2f, [this, initial, back](float v) {
               // The body is checked in each step because the sequence runs on over later frames.
               if (!rigidbody) return;
               // Goes from (0, 10, -90) degrees to (pullbackXAngle, 0, 0), the same pose CoThrow
               // forces when it cuts the pull-back short.
               rigidbody->MoveRotation(engine::EulerToQuat({pullbackXAngle * v, 10 - 10 * v, 90 * v - 90}));
               rigidbody->MovePosition(initial + (back - initial) * v);
           }).SetEase(engine::Ease::OutCubic));
    pullbackSequence_.SetUpdate(engine::UpdateType::Fixed);
    pullbackSequence_.OnComplete([this] {
        KillTween(shakeTween_);
        StartJitter(0.05f);
        // Emptying the handle marks the pull-back as finished, so CoThrow no longer forces the end
        // pose.
        pullbackSequence_ = engine::Sequence();
    });
    handState_ = HandState::PullBack;
}

// --- helpers -----------------------------------------------------------------------------------------

void Hand::StartJitter(float strength) {
    // Loops without end, so whatever needs a steady hand has to end it through shakeTween_ first.
    shakeTween_ = engine::Tweens::ShakePosition(Body(), 0.1f, strength, 10, 90, false, true)
                      .SetLoops(-1)
                      .SetUpdate(engine::UpdateType::Fixed);
}

void Hand::KillTween(engine::Tween& t) {
    // A handle with nothing running is passed over, so callers need not ask first.
    if (t.IsActive()) t.Kill(true);
}

glm::vec3 Hand::PlayerUp() const {
    return playerTrans_ ? playerTrans_->GetTransform().Up() : glm::vec3(0, 1, 0);
}

glm::quat Hand::PlayerLocalRotation() const {
    return playerTrans_ ? playerTrans_->GetTransform().LocalRotation() : glm::quat(1, 0, 0, 0);
}

void Hand::LookAt(glm::vec3 target) { Body().LookAt(target, PlayerUp()); }

void Hand::SetTrailTime(float seconds) {
    if (trail) trail->SetTime(seconds);
}

void Hand::PlayOneShot(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void Hand::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

}  // namespace game
