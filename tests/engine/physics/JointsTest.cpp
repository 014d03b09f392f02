#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

namespace engine::test {
namespace {

struct JointsTest : PhysicsFixture {
    RigidBody* Block(const std::string& name, glm::vec3 position, float mass = 1,
                     glm::vec3 size = glm::vec3(0.5f)) {
        SceneObject* o = Object(name, position);
        AddBox(o, size);
        return AddBody(o, mass);
    }
};

/// Counts the breaks it hears.
class BreakCounter : public Component, public JointBreakListener {
  public:
    int breaks = 0;
    float force = 0;
    void OnJointBreak(Joint&, float f) override {
        ++breaks;
        force = f;
    }
};

TEST_F(JointsTest, HingeSpringTurnsTheDoorToItsTargetAngle) {
    for (float target : {45.0f, -30.0f, 80.0f}) {
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
        RigidBody* door = Block("Door", glm::vec3(0, 0, 0), 2, glm::vec3(0.1f, 2, 1));
        door->SetUseGravity(false);
        auto* hinge = door->Object().AddComponent<HingeJoint>();
        hinge->SetAxis(glm::vec3(0, 1, 0));
        hinge->SetAnchor(glm::vec3(0, 0, -0.5f));
        hinge->SetUseSpring(true);
        hinge->SetSpring({40, 5, target});
        Simulate(4.0f);
        EXPECT_NEAR(hinge->Angle(), target, 2.0f) << "target " << target;
        // The angle is the door's own turn about the hinge axis (left-handed +Y, degrees).
        float yaw = glm::degrees(glm::angle(door->GetTransform().Rotation())) *
                    glm::sign(glm::axis(door->GetTransform().Rotation()).y);
        EXPECT_NEAR(yaw, target, 2.0f);
        EXPECT_NEAR(glm::length(hinge->ConnectedAnchor() - glm::vec3(0, 0, -0.5f)), 0, 1e-3f)
            << "a world connection's automatic anchor is the world point";
    }
}

TEST_F(JointsTest, HingeLimitsStopAMotor) {
    RigidBody* flap = Block("Flap", glm::vec3(0), 1, glm::vec3(1, 0.1f, 1));
    flap->SetUseGravity(false);
    auto* hinge = flap->Object().AddComponent<HingeJoint>();
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 50, false});
    hinge->SetUseLimits(true);
    hinge->SetLimits({-10, 30});
    Simulate(0.2f);
    EXPECT_GT(hinge->Angle(), 5.0f) << "the motor turns it";
    EXPECT_GT(hinge->Velocity(), 30.0f);
    Simulate(2.0f);
    EXPECT_NEAR(hinge->Angle(), 30.0f, 3.0f);
}

TEST_F(JointsTest, ConfigurableJointWithEveryMotionLockedKeepsTheRelativePoseUnderAHugeImpulse) {
    RigidBody* base = Block("Base", glm::vec3(0), 1);
    RigidBody* arm = Block("Arm", glm::vec3(1, 0.3f, 0), 1);
    base->SetUseGravity(false);
    arm->SetUseGravity(false);
    arm->GetTransform().SetRotation(EulerToQuat(glm::vec3(0, 30, 0)));
    auto* joint = arm->Object().AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(base);
    joint->SetAllMotions(ConfigurableJointMotion::Locked);
    Step();
    glm::vec3 offset = glm::inverse(base->Rotation()) * (arm->Position() - base->Position());
    glm::quat relative = glm::inverse(base->Rotation()) * arm->Rotation();
    arm->AddForceAtPosition(glm::vec3(0, 0, 500), arm->Position() + glm::vec3(0.25f, 0, 0),
                            ForceMode::Impulse);
    Simulate(1.0f);
    EXPECT_GT(glm::length(base->Position()), 10.0f) << "the pair flew off together";
    glm::vec3 offsetAfter = glm::inverse(base->Rotation()) * (arm->Position() - base->Position());
    glm::quat relativeAfter = glm::inverse(base->Rotation()) * arm->Rotation();
    // 500 N s at 1 kg: the spin the push adds is capped at once, so the joint drags the base round
    // less smoothly than with the free spin; a few centimetres on a pair flung this hard still holds it.
    EXPECT_LT(glm::length(offsetAfter - offset), 0.03f);
    EXPECT_GT(std::abs(glm::dot(relative, relativeAfter)), 0.9995f);
}

TEST_F(JointsTest, ManualConnectedAnchorPullsTheAnchorsTogether) {
    RigidBody* post = Block("Post", glm::vec3(0, 0, 0), 1);
    post->SetKinematic(true);
    RigidBody* tag = Block("Tag", glm::vec3(3, 0, 0), 0.5f);
    tag->SetUseGravity(false);
    auto* joint = tag->Object().AddComponent<ConfigurableJoint>();
    joint->SetConnectedBody(post);
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetAnchor(glm::vec3(0));
    joint->SetConnectedAnchor(glm::vec3(0, 1, 0));
    joint->SetAllMotions(ConfigurableJointMotion::Locked);
    Simulate(1.0f);
    EXPECT_LT(glm::length(tag->Position() - glm::vec3(0, 1, 0)), 0.05f)
        << "this anchor meets the post's point";

    // Automatic: the anchors meet where the bodies are at connection time.
    auto* automatic = Block("Free", glm::vec3(0, 0, 4), 0.5f);
    automatic->SetUseGravity(false);
    auto* weld = automatic->Object().AddComponent<FixedJoint>();
    weld->SetConnectedBody(post);
    Simulate(0.5f);
    EXPECT_LT(glm::length(automatic->Position() - glm::vec3(0, 0, 4)), 0.01f);
    EXPECT_LT(glm::length(weld->ConnectedAnchor() - glm::vec3(0, 0, 4)), 1e-3f);
}

TEST_F(JointsTest, ConfigurableMotionsFreeOrLimitEachAxis) {
    RigidBody* slider = Block("Slider", glm::vec3(0), 1);
    slider->SetUseGravity(false);
    auto* joint = slider->Object().AddComponent<ConfigurableJoint>();
    joint->SetAllMotions(ConfigurableJointMotion::Locked);
    joint->SetXMotion(ConfigurableJointMotion::Limited);
    joint->SetLinearLimit({0.5f});
    joint->SetYMotion(ConfigurableJointMotion::Free);
    Step();
    slider->SetVelocity(glm::vec3(3, 3, 3));
    Simulate(1.0f);
    glm::vec3 p = slider->Position();
    EXPECT_NEAR(p.x, 0.5f, 0.05f) << "limited";
    EXPECT_GT(p.y, 2.0f) << "free";
    EXPECT_NEAR(p.z, 0, 0.02f) << "locked";
}

TEST_F(JointsTest, FixedJointHoldsUntilItsBreakForceAndReportsTheBreakOnce) {
    RigidBody* lamp = Block("Lamp", glm::vec3(0, 5, 0), 1);
    auto* joint = lamp->Object().AddComponent<FixedJoint>();
    joint->SetBreakForce(100);  // gravity needs about 10 N
    auto* counter = lamp->Object().AddComponent<BreakCounter>();
    int eventBreaks = 0;
    joint->onJointBreak.Add([&](Joint&, float) { ++eventBreaks; });
    Simulate(1.0f);
    EXPECT_NEAR(lamp->Position().y, 5, 0.01f) << "holds its own weight";
    EXPECT_NEAR(joint->CurrentForce().y, 9.81f, 0.5f) << "the joint carries the lamp's weight";
    EXPECT_EQ(counter->breaks, 0);

    lamp->AddForce(glm::vec3(0, -2000, 0));
    Step();
    EXPECT_EQ(counter->breaks, 1);
    EXPECT_EQ(eventBreaks, 1);
    EXPECT_GT(counter->force, 100);
    EXPECT_EQ(lamp->Object().GetComponent<FixedJoint>(), nullptr) << "a broken joint is destroyed";
    Simulate(1.0f);
    EXPECT_EQ(counter->breaks, 1);
    EXPECT_LT(lamp->Position().y, 3) << "and no longer holds";
}

TEST_F(JointsTest, CharacterJointKeepsTheLimbWithinItsSwing) {
    RigidBody* torso = Block("Torso", glm::vec3(0, 5, 0), 2);
    torso->SetKinematic(true);
    RigidBody* arm = Block("Arm", glm::vec3(0, 4, 0), 1, glm::vec3(0.2f, 1, 0.2f));
    auto* joint = arm->Object().AddComponent<CharacterJoint>();
    joint->SetConnectedBody(torso);
    joint->SetAnchor(glm::vec3(0, 0.5f, 0));
    joint->SetAxis(glm::vec3(0, 1, 0));
    joint->SetSwingAxis(glm::vec3(1, 0, 0));
    joint->SetSwing1Limit({20});
    joint->SetSwing2Limit({20});
    Step();
    arm->AddForceAtPosition(glm::vec3(0, 0, 30), arm->Position() - glm::vec3(0, 0.5f, 0), ForceMode::Impulse);
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        glm::vec3 down = arm->Rotation() * glm::vec3(0, -1, 0);
        worst = std::max(worst, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
        EXPECT_LT(
            glm::length(arm->Position() + arm->Rotation() * glm::vec3(0, 0.5f, 0) - glm::vec3(0, 4.5f, 0)),
            0.05f)
            << "the shoulder stays put";
    }
    EXPECT_GT(worst, 10.0f) << "it swung";
    EXPECT_LT(worst, 25.0f) << "but not past the limit";
}

TEST_F(JointsTest, AnOffCentreThrowOfAJointedChainDoesNotFlingIt) {
    // A ragdoll-like chain pushed at one far point (where the hand holds it): each part gets the impulse
    // there, so each would spin at hundreds of rad/s and its joints would fling the neighbours.
    std::vector<RigidBody*> parts;
    for (int i = 0; i < 5; ++i) {
        parts.push_back(
            Block("Part" + std::to_string(i), glm::vec3(0, 5 - i * 0.5f, 0), 3, glm::vec3(0.2f, 0.5f, 0.2f)));
        parts.back()->SetUseGravity(false);
        if (i == 0) continue;
        auto* joint = parts.back()->Object().AddComponent<CharacterJoint>();
        joint->SetConnectedBody(parts[static_cast<size_t>(i - 1)]);
        joint->SetAnchor(glm::vec3(0, 0.25f, 0));
        joint->SetAxis(glm::vec3(0, 1, 0));
        joint->SetSwing1Limit({40});
        joint->SetSwing2Limit({40});
    }
    Step();
    glm::vec3 holdPoint(1.5f, 6, -1);
    for (RigidBody* part : parts) {
        part->AddForceAtPosition(glm::vec3(0, 0, 150), holdPoint, ForceMode::Impulse);
        EXPECT_LE(glm::length(part->AngularVelocity()), part->MaxAngularVelocity() + 1e-3f)
            << "the spin cap holds as soon as the spin is added";
    }
    float fastest = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        for (RigidBody* part : parts) fastest = std::max(fastest, glm::length(part->Velocity()));
    }
    EXPECT_GT(fastest, 40.0f) << "thrown: 150 N s on 3 kg";
    EXPECT_LT(fastest, 80.0f) << "but no part gains speed from its joints";
}

TEST_F(JointsTest, AKinematicHolderPlacedFarAwayDoesNotFlingWhatHangsOnIt) {
    // The hand holds an enemy by joints and snaps back to rest: a 6 m placement in one step.
    RigidBody* holder = Block("Holder", glm::vec3(0, 5, 0), 1);
    holder->SetKinematic(true);
    RigidBody* load = Block("Load", glm::vec3(0, 4, 0), 3);
    auto* joint = load->Object().AddComponent<CharacterJoint>();
    joint->SetConnectedBody(holder);
    joint->SetAnchor(glm::vec3(0, 0.5f, 0));
    Step(5);
    holder->GetTransform().SetPosition(glm::vec3(0, 5, -6));
    float fastest = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        fastest = std::max(fastest, glm::length(load->Velocity()));
    }
    EXPECT_LT(fastest, 10.0f) << "placed along with its holder, not swung across the gap at 250 m/s";
    EXPECT_NEAR(load->Position().y, 4, 0.5f) << "it still hangs below";
    EXPECT_NEAR(load->Position().z, -6, 0.5f) << "and follows its holder";

    // An ordinary fast move, like a punch, still carries its speed.
    holder->GetTransform().SetPosition(glm::vec3(0, 5, -6 + 0.6f));
    Step();
    EXPECT_NEAR(holder->Velocity().z, 0.6f / kDt, 1.0f);
}

TEST_F(JointsTest, DisconnectReleasesAndConnectingAgainHoldsTheNewPose) {
    RigidBody* hook = Block("Hook", glm::vec3(0, 5, 0), 1);
    hook->SetKinematic(true);
    RigidBody* load = Block("Load", glm::vec3(0, 4, 0), 1);
    auto* joint = load->Object().AddComponent<FixedJoint>();
    joint->SetConnectedBody(hook);
    Simulate(0.5f);
    EXPECT_NEAR(load->Position().y, 4, 0.02f);
    joint->Disconnect();
    EXPECT_FALSE(joint->IsConnected());
    Simulate(0.3f);
    float dropped = load->Position().y;
    EXPECT_LT(dropped, 3.8f);
    joint->SetConnectedBody(hook);
    Simulate(0.5f);
    EXPECT_NEAR(load->Position().y, dropped, 0.05f) << "held where it was when connected again";
    // The hook carries the load when it moves.
    hook->GetTransform().SetPosition(glm::vec3(2, 5, 0));
    Simulate(0.5f);
    EXPECT_NEAR(load->Position().x, 2, 0.05f);
}

TEST_F(JointsTest, DestroyingAJointedBodyInsideTheFrameIsSafe) {
    RigidBody* a = Block("A", glm::vec3(0, 5, 0), 1);
    RigidBody* b = Block("B", glm::vec3(0, 4, 0), 1);
    auto* joint = b->Object().AddComponent<FixedJoint>();
    joint->SetConnectedBody(a);
    Step(3);
    Destroy(&a->Object());
    Step(3);
    EXPECT_EQ(world->BodyCount(), 1);
    Step(3);
}

// Enemy ragdolls stand frozen on every axis while they live: their joints leave the solver then, and
// must hold again the moment the parts are let go, with the parts still not colliding with each other.
TEST_F(JointsTest, AJointBetweenFrozenBodiesHoldsAgainOnceTheyAreLetGo) {
    Ground();
    RigidBody* upper = Block("Upper", glm::vec3(0, 3, 0), 1);
    RigidBody* lower = Block("Lower", glm::vec3(0, 2.6f, 0), 1);  // overlaps the upper block
    auto* joint = lower->Object().AddComponent<FixedJoint>();
    joint->SetConnectedBody(upper);
    Recorder* heard = Listen(&lower->Object());
    upper->SetConstraints(RigidbodyConstraints::FreezeAll);
    lower->SetConstraints(RigidbodyConstraints::FreezeAll);
    Simulate(0.5f);
    EXPECT_NEAR(lower->Position().y, 2.6f, 1e-4f) << "frozen";
    // Moving a frozen end by hand (as animation does) keeps the other where it is.
    upper->GetTransform().SetPosition(glm::vec3(1, 3, 0));
    Simulate(0.2f);
    EXPECT_NEAR(lower->Position().x, 0, 1e-4f);

    lower->SetConstraints(RigidbodyConstraints::None);
    Simulate(1.0f);
    EXPECT_NEAR(lower->Position().x, 1, 0.05f) << "the joint pulls the lower block back under the upper one";
    EXPECT_NEAR(lower->Position().y, 2.6f, 0.05f) << "and holds it up";
    EXPECT_EQ(heard->Count("enter"), 0) << "jointed neighbours never collide, frozen or not";
}

// A body with no collider on a fixed joint to the frozen body above it (a grab point on a standing
// enemy's animated bone) rides the bone exactly; freed bone, or a second joint, and it is simulated.
TEST_F(JointsTest, ABodyHungOnAFrozenParentRidesItUntilEitherIsLetGo) {
    Ground();
    struct Case {
        const char* name;
        bool freeBone;  // else a kinematic hand takes the grab point and lifts it
    };
    for (const Case c : {Case{"bone freed", true}, Case{"taken by a hand", false}}) {
        SCOPED_TRACE(c.name);
        RigidBody* bone = Block("Bone", glm::vec3(0, 3, 0), 3);
        bone->SetConstraints(RigidbodyConstraints::FreezeAll);
        SceneObject* grabObject = Object("Grab", glm::vec3(0, 3.3f, 0), &bone->GetTransform());
        RigidBody* grab = AddBody(grabObject, 3);
        grabObject->AddComponent<FixedJoint>()->SetConnectedBody(bone);
        Simulate(1.0f);
        EXPECT_EQ(grab->Position(), glm::vec3(0, 3.3f, 0)) << "no sag under gravity";
        for (int i = 1; i <= 10; ++i) {  // animated: moved and turned by its transform
            bone->GetTransform().SetPositionAndRotation(glm::vec3(0.05f * i, 3, 0),
                                                        glm::angleAxis(0.05f * i, glm::vec3(0, 0, 1)));
            Step();
            glm::vec3 carried = bone->GetTransform().TransformPoint(glm::vec3(0, 0.3f, 0));
            ASSERT_NEAR(glm::distance(grab->Position(), carried), 0, 1e-4f) << "step " << i;
            ASSERT_EQ(grab->Velocity(), glm::vec3(0));
        }
        if (c.freeBone) {
            bone->SetConstraints(RigidbodyConstraints::None);
            Simulate(0.3f);
            EXPECT_LT(grab->Velocity().y, -1.0f) << "falls with the bone";
            glm::vec3 carried = bone->GetTransform().TransformPoint(glm::vec3(0, 0.3f, 0));
            EXPECT_LT(glm::distance(grab->Position(), carried), 0.02f) << "and stays on it";
        } else {
            glm::vec3 start = grab->Position();
            SceneObject* handObject = Object("Hand", start);
            RigidBody* hand = AddBody(handObject, 1);
            hand->SetKinematic(true);
            handObject->AddComponent<FixedJoint>()->SetConnectedBody(grab);
            for (int i = 1; i <= 10; ++i) {
                hand->MovePosition(start + glm::vec3(0, 0.02f * i, 0));
                Step();
            }
            EXPECT_GT(grab->Position().y - start.y, 0.02f) << "the hand pulls it off its bone";
            scene->Destroy(handObject);
        }
        scene->Destroy(&bone->Object());
        Step();
    }
}

// Bullet writes joint forces only for joints that ask; reading them is asking.
TEST_F(JointsTest, AnUnbreakableJointReportsItsLoadOnceRead) {
    RigidBody* lamp = Block("Lamp", glm::vec3(0, 5, 0), 2);
    auto* joint = lamp->Object().AddComponent<FixedJoint>();
    Step();
    joint->CurrentForce();
    Simulate(0.5f);
    EXPECT_NEAR(joint->CurrentForce().y, 2 * 9.81f, 1.0f) << "the joint carries the lamp's weight";
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A kinematic handle drags a chain of three blocks by character joints, 1.5 m per step (far faster
// than the solver can follow). Projection keeps every link on its anchor; without it the chain tears.
TEST_F(JointsTest, ProjectionKeepsAChainOnItsAnchorsWhenYankedAndWhenFree) {
    struct Case {
        bool projection;
        float widestAllowed, widestAtLeast;
    } cases[] = {{true, 0.051f, 0.0f}, {false, 1e9f, 0.2f}};
    for (const Case& c : cases) {
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
        RigidBody* handle = Block("Handle", glm::vec3(0, 3, 0), 1, glm::vec3(0.2f));
        handle->SetKinematic(true);
        std::vector<Joint*> joints;
        RigidBody* previous = handle;
        for (int i = 0; i < 3; ++i) {
            RigidBody* link = Block("Link" + std::to_string(i), glm::vec3(0, 2.4f - 0.6f * i, 0),
                                    5 + 5.0f * i, glm::vec3(0.2f, 0.5f, 0.2f));
            auto* joint = link->Object().AddComponent<CharacterJoint>();
            joint->SetAnchor(glm::vec3(0, 0.3f, 0));
            joint->SetConnectedBody(previous);
            joint->SetEnableProjection(c.projection);
            joint->SetProjectionDistance(0.05f);
            joints.push_back(joint);
            previous = link;
        }
        auto widest = [&] {
            float w = 0;
            for (Joint* j : joints)
                w = std::max(w, glm::distance(
                                    j->GetTransform().TransformPoint(j->Anchor()),
                                    j->ConnectedBody()->GetTransform().TransformPoint(j->ConnectedAnchor())));
            return w;
        };
        Simulate(0.1f);
        float seen = 0;
        for (int step = 0; step < 10; ++step) {
            handle->MovePosition(handle->Position() + glm::vec3(1.5f, 0, 0));
            Simulate(0.02f);
            seen = std::max(seen, widest());
        }
        EXPECT_LE(seen, c.widestAllowed) << "projection " << c.projection;
        EXPECT_GE(seen, c.widestAtLeast) << "projection " << c.projection;
        EXPECT_GT(joints.back()->GetTransform().Position().x, 10.0f) << "the chain came along";

        // Let go: the free chain, kicked apart, is held together from its root (the first link).
        joints.front()->Disconnect();
        joints.erase(joints.begin());
        joints.back()->GetComponent<RigidBody>()->AddForce(glm::vec3(0, 0, 400), ForceMode::Impulse);
        float freeSeen = 0;
        for (int step = 0; step < 5; ++step) {
            Simulate(0.02f);
            freeSeen = std::max(freeSeen, widest());
        }
        EXPECT_LE(freeSeen, c.widestAllowed) << "free, projection " << c.projection;
    }
}

// A frozen body holds still in the solver; projection must not move it either. A weight kicked off a
// frozen post is brought back to the post, not the post dragged after the weight (whose transform
// would then disagree with the body Bullet moves).
TEST_F(JointsTest, ProjectionBringsTheLooseEndToAFrozenBodyNeverTheOtherWayRound) {
    RigidBody* post = Block("Post", glm::vec3(0, 3, 0), 5);
    post->SetConstraints(RigidbodyConstraints::FreezeAll);
    RigidBody* weight = Block("Weight", glm::vec3(0, 2.4f, 0), 1, glm::vec3(0.2f));
    auto* joint = post->Object().AddComponent<CharacterJoint>();
    joint->SetAnchor(glm::vec3(0, -0.6f, 0));
    joint->SetConnectedBody(weight);
    joint->SetEnableProjection(true);
    joint->SetProjectionDistance(0.05f);
    Simulate(0.1f);
    weight->AddForce(glm::vec3(300, 0, 0), ForceMode::Impulse);
    for (int i = 0; i < 10; ++i) {
        Simulate(0.02f);
        EXPECT_LE(glm::distance(weight->Position(), glm::vec3(0, 2.4f, 0)), 0.06f) << "step " << i;
    }
    EXPECT_EQ(post->Position(), glm::vec3(0, 3, 0));
}

}  // namespace
}  // namespace engine::test
