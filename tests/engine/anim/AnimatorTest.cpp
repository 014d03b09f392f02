/*
 * Plays small head-turn clips through an Animator on a five-bone chain and checks the head's yaw,
 * the current state, fired events and logged warnings. The fixture gives the clips distinct
 * angles, so a yaw read back from the head tells which clip posed it and at what time. Tests
 * either step the animator directly with Update, for exact times, or run the scene with Simulate
 * and Frame, to check where the animator sits within a frame. A call such as Play or SetTrigger
 * shows in the pose after the next update.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

using test::SceneFixture;

// Records the animation events it receives.
struct EventReceiver : engine::Typed<EventReceiver, Component> {
    int impulses = 0;
    std::vector<float> times;
    void Impulse() { ++impulses; }
};

// A parse failure is recorded with the parser's message, but the null clip is still returned and
// the calling code goes on.
std::shared_ptr<const AnimationClip> Clip(const std::string& name, const std::string& json) {
    std::string error;
    auto clip = ParseAnimationClip(json, name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// A one-bone swing: the head turns about y from `from` to `to` degrees over one second.
std::shared_ptr<const AnimationClip> Swing(const std::string& name, float from, float to, bool loop = true,
                                           const std::string& events = "[]") {
    // std::to_string writes 90 as 90.000000, which is a valid JSON number. The events argument is
    // pasted in as raw JSON, so it must be a complete array.
    return Clip(
        name,
        R"({"loop": )" + std::string(loop ? "true" : "false") +
            R"(, "curves": [{"path": "Hips/Spine/Chest/Neck/Head", "property": "rotation", "keys": [[0, [0, )" +
            std::to_string(from) + R"(, 0]], [1, [0, )" + std::to_string(to) + R"(, 0]]]}], "events": )" +
            events + "}");
}

// Default reaches Idle when both of its conditions hold, and Grab is reachable from any state by
// its trigger. Grab has no condition for its way back: exitTime 1.0 means one full play of its
// clip. The values under "clips" are names that the fixture's lookup resolves.
const char* kController = R"({
  "parameters": [{"name": "triggerGrab", "type": "Trigger"}, {"name": "Idle", "type": "Bool"},
                 {"name": "Level", "type": "Int"}, {"name": "Speed", "type": "Float", "default": 1}],
  "clips": {"Default": "Walk", "Grab": "Grab", "Idle": "Idle"},
  "layers": [{"defaultState": "Default",
    "states": [{"name": "Default"}, {"name": "Grab"}, {"name": "Idle"}],
    "transitions": [
      {"from": "Any", "to": "Grab", "conditions": [{"parameter": "triggerGrab", "mode": "If"}]},
      {"from": "Grab", "to": "Default", "exitTime": 1.0},
      {"from": "Default", "to": "Idle", "duration": 0.5, "conditions": [{"parameter": "Idle", "mode": "If"},
                                                                         {"parameter": "Level", "mode": "Greater", "threshold": 1}]}]}]})";

struct AnimatorTest : ::testing::Test {
    // Owns the scene in which the objects behind the raw pointers below are created, so those
    // pointers must not be used once the enemy is destroyed.
    SceneFixture f;
    SceneObject* enemy = nullptr;
    Transform* head = nullptr;
    Animator* animator = nullptr;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::shared_ptr<const AnimatorController> controller;

    AnimatorTest() {
        // Makes Impulse callable by name, which is how the walk clip's event refers to it.
        TypeBuilder<EventReceiver>("EventReceiver").Method("Impulse", &EventReceiver::Impulse);
        enemy = f.scene->CreateObject("Enemy");
        Transform* parent = &enemy->GetTransform();
        // Each bone is created under the one before it, so the loop leaves `parent` at Head, the
        // bone the clips turn.
        for (const char* bone : {"Hips", "Spine", "Chest", "Neck", "Head"})
            parent = &f.scene->CreateObject(bone, parent)->GetTransform();
        head = parent;
        // This name differs from the humanoid bone name LeftHand, so a lookup by name misses it
        // and needs a map entry.
        f.scene->CreateObject("L_Hand", &f.scene->Find("Enemy/Hips/Spine/Chest")->GetTransform());
        // Walk turns 90 degrees a second, so yaw divided by 90 is its clip time. The other clips
        // hold one angle each. Run belongs to no slot of the controller and comes in through an
        // override.
        clips["Walk"] = Swing("Walk", 0, 90, true, R"([{"time": 0.5, "function": "Impulse"}])");
        clips["Grab"] = Swing("Grab", 10, 10, false);
        clips["Idle"] = Swing("Idle", -40, -40);
        clips["Run"] = Swing("Run", 180, 180);
        std::string error;
        // The clips must be in the map before this call, because the lookup passed here reads them
        // by name; an unknown name would yield a null clip.
        controller = ParseAnimatorController(
            kController, "Enemy", [&](const std::string& p) { return clips[p]; }, error);
        EXPECT_TRUE(controller) << error;
        animator = enemy->AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Angles are expected in the range 0 to 360: the Idle clip's -40 reads back as 320.
    float HeadYaw() const { return QuatToEuler(head->LocalRotation()).y; }
};

TEST_F(AnimatorTest, UpdateZeroAppliesThePoseAtOnceAndSpeedScalesTime) {
    // The last argument is normalized time: 0.5 of the one-second walk is 45 degrees. Update(0)
    // then writes the pose without moving time on.
    animator->Play("Default", 0, 0.5f);
    animator->Update(0);
    EXPECT_NEAR(HeadYaw(), 45, 0.1f);
    animator->speed = 2;
    // At speed 2 the step of 0.125 s counts as 0.25 s, so the clip stands at 0.75 s and the head
    // at 0.75 * 90 = 67.5 degrees.
    animator->Update(0.125f);
    EXPECT_NEAR(HeadYaw(), 67.5f, 0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Default");
    EXPECT_TRUE(animator->IsInState("Default"));
    EXPECT_NEAR(animator->CurrentNormalizedTime(), 0.75f, 1e-5f);
}

TEST_F(AnimatorTest, TheSceneDrivesEnabledAnimatorsOnly) {
    f.Simulate(0.25f);
    EXPECT_NEAR(HeadYaw(), 22.5f, 1.0f);
    animator->SetEnabled(false);
    f.Simulate(0.25f);
    EXPECT_NEAR(HeadYaw(), 22.5f, 1.0f) << "a disabled animator holds its pose";
    animator->SetEnabled(true);
    f.Simulate(0.25f);
    // The walk resumes from where it was held: 0.5 s of enabled time gives 45 degrees. Catching up
    // on the disabled quarter second would give 67.5.
    EXPECT_NEAR(HeadYaw(), 45, 1.0f);
    f.scene->Destroy(enemy);
    f.Frame();  // a destroyed animator leaves the system without trouble
    f.Frame();
}

TEST_F(AnimatorTest, OverrideControllerSwapsTheDefaultSlot) {
    animator->Update(0);
    // Wraps the controller in use, so states and transitions still come from the base while the
    // slot's clip is replaced.
    auto running = std::make_shared<AnimatorOverrideController>(animator->Controller());
    running->Set("Default", clips["Run"]);
    animator->SetBool("Idle", false);
    animator->SetController(running);
    animator->Update(0);
    animator->Play("Default", 0, 0);
    animator->Update(0);
    EXPECT_NEAR(QuatToEuler(head->LocalRotation()).y, 180, 0.1f) << "the slot plays the override's clip";
    EXPECT_EQ(animator->CurrentStateName(), "Default");
    // An override of an override: the newest wins, other slots fall through to the base.
    auto idle = std::make_shared<AnimatorOverrideController>(animator->Controller());
    // Its base is now `running`, so a lookup goes from `idle` to `running` to the parsed
    // controller.
    idle->Set("Default", clips["Idle"]);
    EXPECT_EQ(idle->Clip("Default")->name, "Idle");
    EXPECT_EQ(idle->Clip("Grab")->name, "Grab");
    // A null clip removes the entry, and the slot falls back to the Run clip set in `running`.
    idle->Set("Default", nullptr);
    EXPECT_EQ(idle->Clip("Default")->name, "Run");
}

TEST_F(AnimatorTest, TriggersFireOneTransitionAndExitTimesReturn) {
    animator->Update(0);
    animator->SetTrigger("triggerGrab");
    animator->Update(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Grab");
    EXPECT_NEAR(HeadYaw(), 10, 0.1f);
    animator->Update(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Grab") << "the trigger was used up: no second entry";
    // 0.5 + 0.6 = 1.1 s is past the end of the one-second clip, so the exit time is reached
    // however much of the first 0.1 s counted. A second entry would have restarted the clip. The
    // zero step after it evaluates transitions again without adding time.
    animator->Update(0.6f);
    animator->Update(0.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Default") << "back once the grab clip has played";

    animator->SetTrigger("triggerGrab");
    // Withdrawn before any update could see it, so the trigger leaves no trace.
    animator->ResetTrigger("triggerGrab");
    animator->Update(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Default");
}

TEST_F(AnimatorTest, AllConditionsMustHoldAndCrossFadesBlend) {
    animator->Update(0);
    animator->SetBool("Idle", true);
    animator->Update(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Default") << "Level 0 is not greater than 1";
    animator->SetInteger("Level", 2);
    EXPECT_EQ(animator->GetInteger("Level"), 2);
    animator->Update(0);  // starts the 0.5 s fade from Default to Idle
    // The current state is already the target while the fade is still running.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(animator->IsInTransition());
    animator->Update(0.25f);
    // Brings yaw into -180..180, so that a blend slightly below zero, such as 345, compares as
    // -15.
    float mid = HeadYaw() > 180 ? HeadYaw() - 360 : HeadYaw();
    EXPECT_GT(mid, -40);
    EXPECT_LT(mid, 30) << "half way between the walk pose and the idle pose";
    // 0.25 + 0.3 = 0.55 s passes the 0.5 s fade, which leaves the pure idle pose of -40, read as
    // 320.
    animator->Update(0.3f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(HeadYaw(), 320, 0.1f);
}

TEST_F(AnimatorTest, ClipEventsFireOncePerLoopOnTheObjectsComponents) {
    auto* receiver = enemy->AddComponent<EventReceiver>();
    f.Simulate(3.2f);
    // The event sits at 0.5 s of a one-second loop, so 3.2 s passes it at 0.5, 1.5 and 2.5.
    EXPECT_EQ(receiver->impulses, 3);
    // A big step that spans two loops still fires each loop's event.
    animator->Update(2.0f);
    // The clip goes from 3.2 to 5.2 s and passes 3.5 and 4.5, adding two.
    EXPECT_EQ(receiver->impulses, 5);
}

// Reads the head after the frame's updates.
struct LateReader : Component {
    // Must be set before the first frame, since LateUpdate uses it without a check.
    Transform* head = nullptr;
    float yaw = -1;
    void LateUpdate() override { yaw = QuatToEuler(head->LocalRotation()).y; }
};

TEST_F(AnimatorTest, AnimatorsPoseAfterFrameTweensAndBeforeLateUpdate) {
    auto* reader = enemy->AddComponent<LateReader>();
    reader->head = head;
    f.Frame();
    // A frame tween turns the head every frame; the animator, running after it, has the last word.
    Tweens::LocalRotate(*head, {0, 170, 0}, 1.0f).SetEase(Ease::Linear);
    animator->Play("Idle", 0, 0);
    f.Frame();
    f.Frame();
    // Had the tween written last, the yaw would be on its way to 170 instead.
    EXPECT_NEAR(reader->yaw, 320, 0.1f) << "LateUpdate sees the animator's pose, not the tween's";
}

TEST_F(AnimatorTest, MissingNamesWarnOnceAndChangeNothing) {
    LogCapture log;
    animator->Update(0);
    for (int i = 0; i < 3; ++i) animator->SetTrigger("triggerNope");
    animator->Play("Fly");
    // Crosses the walk event at 0.5 s. With the unknown trigger and the unknown state that makes
    // three warnings, the repeated SetTrigger calls counting once.
    animator->Update(0.6f);  // the walk event has no receiver
    EXPECT_EQ(log.Count(LogType::Warning), 3);
    // The message carries the parameter's hash rather than its name, so the expected text is built
    // with AnimatorHash.
    EXPECT_TRUE(
        log.Has(LogType::Warning, "Animator.SetTrigger: controller 'Enemy' on 'Enemy' has no parameter #" +
                                      std::to_string(AnimatorHash("triggerNope"))));
    EXPECT_TRUE(log.Has(LogType::Warning, "Animator.Play: no state 'Fly' in controller 'Enemy' on 'Enemy'"));
    EXPECT_TRUE(
        log.Has(LogType::Warning,
                "Animator: event 'Impulse' of clip 'Walk' has no receiver on 'Enemy'; add a component "
                "with a bindable method of that name"));
    EXPECT_EQ(animator->CurrentStateName(), "Default");
}

TEST_F(AnimatorTest, HumanoidBonesByMapOrByName) {
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), head);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
    // The path is relative to the animator's object. The lookup just before found nothing, so this
    // also shows that a miss is not remembered.
    animator->humanoid["LeftHand"] = "Hips/Spine/Chest/L_Hand";
    ASSERT_NE(animator->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LeftHand)->Object().Name(), "L_Hand");
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Chest)->Object().Name(), "Chest");
}

}  // namespace
}  // namespace engine
