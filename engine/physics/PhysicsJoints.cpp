// Joints on the Bullet side: built lazily before a step from the bodies' current placement.

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/internal/WorldImpl.h"

namespace engine::internal {
namespace {

btMatrix3x3 FrameBasis(glm::vec3 axis, glm::vec3 secondary) {
    glm::vec3 x = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(1, 0, 0);
    glm::vec3 y = secondary - x * glm::dot(secondary, x);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    y = glm::normalize(y - x * glm::dot(y, x));
    glm::vec3 z = glm::cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

bool Locked(btGeneric6DofSpring2Constraint& c) {  // Bullet's getters are not const
    btVector3 lo, hi, alo, ahi;
    c.getLinearLowerLimit(lo);
    c.getLinearUpperLimit(hi);
    c.getAngularLowerLimit(alo);
    c.getAngularUpperLimit(ahi);
    return lo.isZero() && hi.isZero() && alo.isZero() && ahi.isZero();
}

}  // namespace

void WorldImpl::DestroyConstraint(JointState& j) {
    if (j.constraint) world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    for (RigidBody* b : {j.builtA, j.builtB})
        if (b) {
            std::erase(b->State().joints, j.owner);
            if (b->State().riding) SetRiding(b->State(), false);  // its one joint was this one
        }
    j.builtA = j.builtB = nullptr;
    j.framesDirty = true;
}

void WorldImpl::SyncJoint(JointState& j) {
    // Connecting, disconnecting and losing a body all mark the frames dirty or drop the constraint.
    if (j.constraint && !j.framesDirty) {
        if (j.settingsDirty) {
            j.owner->Configure(*j.constraint);
            j.locked = Locked(*j.constraint);
            j.settingsDirty = false;
        }
        UpdateJointSolving(j);
        return;
    }
    Joint& o = *j.owner;
    RigidBody* connected = o.ConnectedBody();
    RigidBody* a = o.GetComponent<RigidBody>();
    bool ready = o.IsConnected() && !o.IsBroken() && a && a->State().inWorld &&
                 (!connected || (connected->State().inWorld && connected != a));
    if (!ready) {
        if (j.constraint) DestroyConstraint(j);
        return;
    }
    BuildJoint(j);
    UpdateJointSolving(j);
}

// A joint between two bodies that cannot move (frozen on every axis, kinematic, or the world) moves
// nothing: it stays in the world, so its bodies still do not collide with each other, but leaves the
// solver until either end can move again. Joints whose force is watched keep being solved.
//
// Extra solver passes (a body's SolverIterations) pay where moving bodies pull on each other. A body
// hanging by its one joint on a frozen body or the world (a grab point on a living enemy's frozen
// bone) is one body on a still anchor, which the default count settles, and its island's contacts
// need no more either: the joint drops its extra passes while the body has no other joint (to a
// ragdoll, a hand, a second anchor). Kinematic anchors keep them: a hand drags what it holds.
void WorldImpl::UpdateJointSolving(JointState& j) {
    UpdateRiding(j);
    auto immovable = [](RigidBody* b) { return !b || b->State().frozen || b->State().kinematic; };
    bool fixedA = immovable(j.builtA), fixedB = immovable(j.builtB);
    bool idle = fixedA && fixedB && !j.constraint->needsFeedback();
    if (j.constraint->isEnabled() == idle) {
        j.constraint->setEnabled(!idle);
        if (idle) {  // the solver no longer sees it, so no longer clears what it last wrote
            j.feedback = btJointFeedback();
            j.constraint->internalSetAppliedImpulse(0);
        }
    }
    if (idle) return;
    int iterations = j.iterations;
    if (iterations > 0 && fixedA != fixedB) {
        RigidBody* anchor = fixedA ? j.builtA : j.builtB;
        RigidBody* loose = fixedA ? j.builtB : j.builtA;
        bool still = !anchor || anchor->State().frozen;
        if (still && loose->State().joints.size() == 1) iterations = -1;
    }
    if (j.constraint->getOverrideNumSolverIterations() != iterations)
        j.constraint->setOverrideNumSolverIterations(iterations);
}

// A body that nothing can touch (no solid collider), hung by a locked joint (its only joint) on a
// frozen body above it in the hierarchy, cannot move against that body: the solver would only fight
// gravity to hold it where the hierarchy already carries it (a grab point on a living enemy's
// animated bone). It rides as a frozen body instead, and the joint, between two frozen ends, leaves
// the solver. It is let go, at rest, as soon as any of that stops holding (the bone is freed, a hand
// takes it, a collider comes).
void WorldImpl::UpdateRiding(JointState& j) {
    if (!j.builtA) return;
    BodyState& a = j.builtA->State();
    BodyState* b = j.builtB ? &j.builtB->State() : nullptr;
    auto rides = [&](BodyState& loose, BodyState* anchor) {
        return anchor && anchor->frozen && loose.parentBody == anchor && !loose.kinematic &&
               loose.solids.empty() && loose.joints.size() == 1 && j.locked && !j.constraint->needsFeedback();
    };
    bool aRides = rides(a, b);
    bool bRides = b && !aRides && rides(*b, &a);
    if (a.riding != aRides) SetRiding(a, aRides);
    if (b && b->riding != bRides) SetRiding(*b, bRides);
}

void WorldImpl::SetRiding(BodyState& s, bool riding) {
    s.riding = riding;
    if (!s.body) return;
    btRigidBody& b = *s.body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    ApplyBodySettings(s, s.dampingDt > 0 ? s.dampingDt : lastDt);
    if (!riding && s.inWorld) b.activate(true);
}

void WorldImpl::BuildJoint(JointState& j) {
    if (j.constraint) DestroyConstraint(j);
    Joint& o = *j.owner;
    RigidBody* a = o.GetComponent<RigidBody>();
    RigidBody* b = o.ConnectedBody();
    BodyState& sa = a->State();
    btRigidBody& ra = *sa.body;
    btRigidBody& rb = b ? *b->State().body : btTypedConstraint::getFixedBody();

    btTransform frameA(FrameBasis(o.Axis(), o.SecondaryAxis()),
                       ToBt(o.Anchor() * sa.lossyScale - sa.comScaled));
    btTransform worldAnchor = ra.getWorldTransform() * frameA;
    btTransform frameB;
    if (b) {
        BodyState& sb = b->State();
        btTransform relative = rb.getWorldTransform().inverse() * worldAnchor;
        frameB = relative;
        glm::vec3 scaleB = glm::max(sb.lossyScale, glm::vec3(1e-6f));
        if (o.AutoConfigureConnectedAnchor())
            o.SetConnectedAnchorFromBuild((ToGlm(relative.getOrigin()) + sb.comScaled) / scaleB);
        else
            frameB.setOrigin(ToBt(o.ConnectedAnchor() * sb.lossyScale - sb.comScaled));
    } else {
        frameB = worldAnchor;
        if (o.AutoConfigureConnectedAnchor())
            o.SetConnectedAnchorFromBuild(ToGlm(worldAnchor.getOrigin()));
        else
            frameB.setOrigin(ToBt(o.ConnectedAnchor()));
    }
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, frameA, frameB, RO_XYZ);
    o.Configure(*j.constraint);
    j.locked = Locked(*j.constraint);
    j.settingsDirty = false;
    bool breakable = std::isfinite(o.BreakForce()) || std::isfinite(o.BreakTorque());
    j.feedback = btJointFeedback();
    // Bullet sums forces into any feedback it is given, asked or not: give it only where they are read.
    j.watched = breakable || j.feedbackRead;
    j.constraint->setJointFeedback(j.watched ? &j.feedback : nullptr);
    j.constraint->enableFeedback(j.watched);
    int iterations = std::max(a->SolverIterations(), b ? b->SolverIterations() : 0);
    j.iterations = iterations > PhysicsSettings::Instance().defaultSolverIterations ? iterations : -1;
    j.constraint->setOverrideNumSolverIterations(j.iterations);
    // Jointed neighbours do not collide unless asked: overlapping ragdoll parts would fight.
    world->addConstraint(j.constraint.get(), !o.EnableCollision());
    sa.joints.push_back(&o);
    if (b) b->State().joints.push_back(&o);
    j.builtA = a;
    j.builtB = b;
    // A joint synced earlier this step may have dropped its passes for a body this one now ties.
    for (RigidBody* end : {a, b})
        if (end)
            for (Joint* other : end->State().joints)
                if (other != &o && other->State().constraint) UpdateJointSolving(other->State());
    j.framesDirty = false;
    if (b && !j.massWarned && !a->IsKinematic() && !b->IsKinematic()) {
        float ratio = std::max(a->Mass(), b->Mass()) / std::max(1e-6f, std::min(a->Mass(), b->Mass()));
        if (ratio > 10.0f) {
            j.massWarned = true;
            Log::Warning("Joint on '" + o.Object().Path() + "': the bodies' masses differ " +
                         std::to_string(static_cast<int>(ratio)) +
                         "-fold; keep jointed masses within 10x or the joint will stretch and jitter");
        }
    }
    a->WakeUp();
    if (b) b->WakeUp();
}

}  // namespace engine::internal

namespace engine::internal {

// Projection walks the projected joints outwards from their anchored ends, so each body is moved at
// most once per step and always towards a body that is already in place. Frozen bodies count as
// anchored: the solver does not move them, and neither may projection (Pull would not write it back).
void WorldImpl::ProjectJoints() {
    std::vector<JointState*>& open = projectOpen;
    open.clear();
    // Marks are rounds, so nothing is cleared between steps.
    const uint64_t round = ++projectRound;
    auto awake = [](RigidBody* r) { return r && r->State().body->isActive(); };
    for (JointState* j : joints) {
        if (!j->constraint || !j->constraint->isEnabled() || !j->builtA || !j->owner->EnableProjection())
            continue;
        // Two resting ends were not moved by this step: the joint is as the last projection left it.
        if (!awake(j->builtA) && !awake(j->builtB)) continue;
        j->openRound = round;
        open.push_back(j);
    }
    if (open.empty()) return;

    auto anchored = [](const BodyState* b) {
        return !b || b->kinematic || b->frozen || b->body->getInvMass() == 0;
    };
    auto stateOf = [](RigidBody* r) -> BodyState* { return r ? &r->State() : nullptr; };
    auto isPlaced = [&](const BodyState* b) { return anchored(b) || b->projectedRound == round; };

    // Moves `loose` so the joint's anchors meet. Its velocity is kept: handing it the other body's (a
    // punching hand's 100 m/s) would fling whatever it holds once the pull stops.
    auto project = [&](JointState& j, BodyState& loose) {
        btRigidBody* a = j.builtA->State().body.get();
        btRigidBody* b = j.builtB ? j.builtB->State().body.get() : nullptr;
        btVector3 pa = (a->getWorldTransform() * j.constraint->getFrameOffsetA()).getOrigin();
        btVector3 pb =
            (b ? b->getWorldTransform() * j.constraint->getFrameOffsetB() : j.constraint->getFrameOffsetB())
                .getOrigin();
        btVector3 error = loose.body.get() == a ? pb - pa : pa - pb;
        if (error.length() > j.owner->ProjectionDistance()) {
            btTransform t = loose.body->getWorldTransform();
            t.setOrigin(t.getOrigin() + error);
            loose.body->setWorldTransform(t);
            loose.body->setInterpolationWorldTransform(t);
        }
        loose.projectedRound = round;
    };

    // Outward from what is in place, one joint at a time: a joint whose one end is placed moves the
    // other end, and that body's open joints come next. Each joint is visited a bounded number of
    // times, so the cost follows the joints, not joints times free ragdolls.
    std::vector<JointState*>& queue = projectQueue;
    queue.clear();
    size_t head = 0;
    auto placed = [&](BodyState& b) {
        for (Joint* k : b.joints) {
            JointState& ks = k->State();
            if (ks.openRound == round && ks.doneRound != round) queue.push_back(&ks);
        }
    };
    auto drain = [&] {
        while (head < queue.size()) {
            JointState& j = *queue[head++];
            if (j.doneRound == round) continue;
            BodyState* a = stateOf(j.builtA);
            BodyState* b = stateOf(j.builtB);
            bool inA = isPlaced(a), inB = isPlaced(b);
            if (!inA && !inB) continue;  // queued by a body since moved by another joint: comes again
            j.doneRound = round;
            if (inA && inB) continue;
            BodyState& loose = inA ? *b : *a;
            project(j, loose);
            placed(loose);
        }
    };
    for (JointState* j : open)  // in order: the joints on anchored bodies first, as listed
        if (isPlaced(stateOf(j->builtA)) || isPlaced(stateOf(j->builtB))) queue.push_back(j);
    drain();

    // What is left hangs on nothing anchored: start each free chain at a body that is connected to
    // but never itself the moving end of an open joint (a ragdoll's hips), else at any body. Both
    // cursors only move forward: a joint passed over never becomes a candidate again.
    const uint64_t moving = ++projectRound;
    for (JointState* j : open) j->builtA->State().movingRound = moving;
    size_t rootAt = 0, firstOpen = 0;
    for (;;) {
        while (firstOpen < open.size() && open[firstOpen]->doneRound == round) ++firstOpen;
        if (firstOpen == open.size()) break;
        BodyState* root = nullptr;
        for (; rootAt < open.size(); ++rootAt) {
            JointState* j = open[rootAt];
            BodyState* candidate = stateOf(j->builtB);
            if (j->doneRound != round && candidate && candidate->movingRound != moving) {
                root = candidate;
                break;
            }
        }
        if (!root) root = stateOf(open[firstOpen]->builtB);
        root->projectedRound = round;
        placed(*root);
        drain();
    }
}

}  // namespace engine::internal
