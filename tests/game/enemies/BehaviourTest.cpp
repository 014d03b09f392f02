// Animation behaviours: random picks without repeats, two-state toggles, delayed plays.

#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/Reflection.h"
#include "game/core/GimmickContracts.h"
#include "game/enemies/behaviours/Fight.h"
#include "game/enemies/behaviours/PlayAnimation.h"
#include "game/enemies/behaviours/RandomAnimation.h"
#include "game/enemies/behaviours/SetRandomEnemyAnimation.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

// Exercises the animation behaviours with chosen draws and fixed steps, so no result depends on
// chance. The pick rule is checked as a plain function; the other tests attach behaviours to
// objects in the enemy scene and call them directly. ShakeProbe takes the place of a real tween
// and counts its starts, which is how the delayed play and the start by motion are observed.
TEST(RandomAnimationPick, NeverRepeatsThePreviousIndex) {
    struct Case {
        // A draw equal to the previous index moves on by one and wraps: with 3 clips, previous 2
        // and draw 2 give 0. A single clip has to repeat, and an empty list gives -1.
        int count, previous, draw, expected;
    } cases[] = {
        {3, -1, 0, 0}, {3, 0, 0, 1}, {3, 2, 2, 0}, {3, 1, 2, 2}, {2, 1, 1, 0}, {1, 0, 0, 0}, {0, -1, 0, -1},
    };
    for (auto& c : cases)
        EXPECT_EQ(RandomAnimation::NextIndex(c.count, c.previous, c.draw), c.expected)
            << c.count << " " << c.previous << " " << c.draw;
}

std::shared_ptr<const engine::AnimationClip> Clip(const std::string& name) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = name;
    return c;
}

// It is both a component, so it can be attached and found on an object, and a step tween. The
// motion can be set, so one type serves for all three kinds.
struct ShakeProbe : engine::Typed<ShakeProbe, engine::Component>, IStepTween {
    int starts = 0;
    TweenMotion motion = TweenMotion::Shake;
    void StartTween() override { ++starts; }
    TweenMotion Motion() const override { return motion; }
};

using BehaviourTest = EnemyFixture;

TEST_F(BehaviourTest, RandomClipsSkipNakayubiAndDoNotRepeatUntilAllButOneHavePlayed) {
    auto* o = scene->CreateObject("Shuffler");
    auto* r = o->AddComponent<SetRandomEnemyAnimation>();
    r->_animationClips = {Clip("A"), Clip("Nakayubi"), Clip("B"), Clip("C"), Clip("D")};
    int cursor = 0;
    auto draw = [&cursor](int n) { return cursor++ % n; };  // 0, 1, 2, ... every index in turn
    std::vector<int> picks;
    // Five clips less the skipped one leave four to pick from, so eight picks are enough for two
    // rounds. The used list must end at 4 entries, not 8, which means it is emptied on the way.
    for (int i = 0; i < 8; ++i) picks.push_back(r->NextIndex(draw));
    for (int p : picks) EXPECT_NE(p, 1) << "Nakayubi is never picked";
    std::set<int> firstRound(picks.begin(), picks.begin() + 4);
    EXPECT_EQ(firstRound.size(), 4u) << "four different clips before any repeats";
    EXPECT_EQ(r->selectedIndex.size(), 4u);

    r->_animationClips = {Clip("Nakayubi")};
    // The used indices belong to the old list, so they are dropped together with it.
    r->selectedIndex.clear();
    EXPECT_EQ(r->NextIndex(draw), -1) << "nothing eligible: no endless draw";
}

TEST_F(BehaviourTest, SetNextAnimationSwitchesOnEverySecondCall) {
    auto* o = scene->CreateObject("Shuffler");
    auto* r = o->AddComponent<SetRandomEnemyAnimation>();
    r->_animationClips = {Clip("A"), Clip("B")};
    r->isOpen = false;
    r->SetNextAnimation();  // the start call: opens, changes nothing
    EXPECT_TRUE(r->selectedIndex.empty());
    r->SetNextAnimation();
    EXPECT_EQ(r->selectedIndex.size(), 1u);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().y, 180, 1e-3f) << "turned to the camera";
    // The third call is an opening one again, so it adds no second pick.
    r->SetNextAnimation();
    EXPECT_EQ(r->selectedIndex.size(), 1u);
}

TEST_F(BehaviourTest, PlayAnimationShakesAfterItsDelayOnlyWhenStillOpen) {
    auto* o = scene->CreateObject("Prop");
    auto* probe = o->AddComponent<ShakeProbe>();
    auto* play = o->AddComponent<PlayAnimation>();
    play->_simpleShake = probe;
    play->delayDuration = 0.2f;
    PhysicsSteps();
    play->DelayAndPlay();  // open
    PhysicsSteps(5);
    play->DelayAndPlay();  // closed before the delay ends
    // The delay is 10 steps of 0.02 s. The second call comes after 5, and these 10 run well past
    // the moment the shake was due.
    PhysicsSteps(10);
    EXPECT_EQ(probe->starts, 0);
    play->DelayAndPlay();
    PhysicsSteps(12);
    EXPECT_EQ(probe->starts, 1);
}

TEST_F(BehaviourTest, StepTweensAreStartedByTheirMotionAndAnythingElseIsRefused) {
    auto* o = scene->CreateObject("Walker");
    ShakeProbe* tweens[3];
    for (auto motion : {TweenMotion::Move, TweenMotion::Rotate, TweenMotion::Shake}) {
        // The motion's value is the array index, so the checks below rely on Move, Rotate and
        // Shake being 0, 1 and 2.
        tweens[static_cast<int>(motion)] = o->AddComponent<ShakeProbe>();
        tweens[static_cast<int>(motion)]->motion = motion;
    }
    EXPECT_EQ(StartStepTweens(*o, TweenMotion::Rotate), 1);
    EXPECT_EQ(StartStepTweens(*o, TweenMotion::Move), 1);
    EXPECT_EQ(tweens[0]->starts, 1);
    EXPECT_EQ(tweens[1]->starts, 1);
    EXPECT_EQ(tweens[2]->starts, 0) << "the shake is not a walk";
    EXPECT_TRUE(StartStepTween(tweens[2]));
    EXPECT_EQ(tweens[2]->starts, 1);
    // The refusal covers a component of another kind as well as null; both give false and start
    // nothing.
    EXPECT_FALSE(StartStepTween(o->AddComponent<PlayAnimation>())) << "not a step tween";
    EXPECT_FALSE(StartStepTween(nullptr));
}

}  // namespace
}  // namespace game::test
