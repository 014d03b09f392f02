/*
 * Plays tween sequences in a test scene and checks their timing, looping and ownership. Each test
 * builds a timeline, steps the scene by small amounts of time and compares the animated values
 * with the point the timeline should have reached. Appended parts run one after another, joined
 * parts run alongside the previous one, and inserted parts start at a given time. Once a tween is
 * inside a sequence, the sequence decides when it ends.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

using test::SceneFixture;

// The hand moves from 0 to 0.2 s, rests until 0.25 s and swings until 0.37 s. The two inserted
// pitch tweens cover the same spans as the moves, so they add nothing to the length.
TEST(Sequence, ThrowWindUpPauseAndSwingEndsAfterThirtySevenHundredths) {
    SceneFixture f;
    Transform& hand = f.scene->CreateObject("Hand")->GetTransform();
    const glm::vec3 windUp(0, 1, -1), carry(0, 0.5f, 1);
    double doneAt = -1;
    float pitch = 0;
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::Move(hand, windUp, 0.2f).SetEase(Ease::OutCubic))
        .AppendInterval(0.05f)
        .Append(Tweens::Move(hand, carry, 0.12f).SetEase(Ease::InCubic))
        .Insert(0, Tweens::Float(0, 1, 0.2f, [&](float v) { pitch = -70 * v; }).SetEase(Ease::OutCubic))
        .Insert(0.25f,
                Tweens::Float(0, 1, 0.12f, [&](float v) { pitch = 70 * v - 70; }).SetEase(Ease::InCubic))
        .OnComplete([&] { doneAt = Time::FixedSeconds(); });
    s.SetUpdate(UpdateType::Fixed);
    EXPECT_NEAR(s.Duration(), 0.37f, 1e-6f);

    std::vector<glm::vec3> at;
    // 30 steps of 0.02 s make 0.6 s, well past the end. Entry i is the position after i + 1 steps,
    // so at[9] belongs to 0.2 s.
    for (int step = 0; step < 30; ++step) {
        f.Frame(0.02f);
        at.push_back(hand.Position());
    }
    EXPECT_NEAR(doneAt, 0.37, 0.02 + 1e-6) << "within one physics step";
    // After 10 steps (0.2 s) the wind-up is done and the hand rests through the pause.
    EXPECT_NEAR(glm::length(at[9] - windUp), 0, 1e-5f);
    EXPECT_NEAR(glm::length(at[11] - windUp), 0, 1e-5f) << "still waiting at 0.24 s";
    // At 0.28 s the swing is 0.03 of 0.12 s in. The cubic ease gives 0.25³, about 0.016 of a 2.06
    // unit path, so the hand has moved roughly 0.03.
    EXPECT_GT(glm::length(at[13] - windUp), 1e-3f) << "the swing starts from the wind-up point";
    EXPECT_NEAR(glm::length(hand.Position() - carry), 0, 1e-5f);
    // The second pitch tween ends at 70 * 1 - 70 = 0, which undoes the wind-up to -70.
    EXPECT_FLOAT_EQ(pitch, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, JoinedTweensPlayTogetherAndCallbacksFireOncePerLoop) {
    SceneFixture f;
    Transform& t = f.scene->CreateObject("T")->GetTransform();
    std::vector<std::string> events;
    Sequence s = Tweens::CreateSequence();
    s.AppendCallback([&] { events.push_back("start"); })
        .Append(Tweens::MoveX(t, 1, 0.1f).SetEase(Ease::Linear))
        .Join(Tweens::Scale(t, 2.0f, 0.1f).SetEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("end"); })
        .SetLoops(3, LoopType::Restart);
    f.Simulate(0.05f);
    EXPECT_NEAR(t.Position().x, 0.5f, 0.1f);
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 0.1f) << "joined: both at once";
    // 0.15 s is the middle of the second 0.1 s loop, so x is near 0.5 again; without the restart
    // it would have stayed at 1.
    f.Simulate(0.1f);  // into the second loop: values start over
    EXPECT_LT(t.Position().x, 0.7f);
    f.Simulate(0.3f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "start", "end", "start", "end"}));
    EXPECT_FLOAT_EQ(t.Position().x, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, YoyoSequencePlaysBackToTheStart) {
    SceneFixture f;
    Transform& t = f.scene->CreateObject("T")->GetTransform();
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::MoveX(t, 1, 0.1f)).Append(Tweens::MoveY(t, 1, 0.1f));
    // One pass takes 0.2 s. The way back undoes the y move first and then the x move.
    s.SetLoops(2, LoopType::Yoyo);
    f.Simulate(0.2f + 1.0f / 60);
    EXPECT_NEAR(t.Position().y, 1, 0.05f);
    f.Simulate(0.25f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_NEAR(glm::length(t.Position()), 0, 1e-5f);
}

TEST(Sequence, KillingTheSequenceKillsItsTweensAndNestedKillsAreRefused) {
    SceneFixture f;
    Transform& t = f.scene->CreateObject("T")->GetTransform();
    int kills = 0;
    Tween inner = Tweens::MoveX(t, 5, 1.0f).OnKill([&] { ++kills; });
    Sequence s = Tweens::CreateSequence();
    s.Append(inner).OnKill([&] { ++kills; });
    f.Simulate(0.1f);
    // Refused without side effects: the inner kill callback does not run here, so the final count
    // is one for the tween and one for the sequence.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive()) << "a nested tween goes with its sequence";
    // Completing the sequence also completes what it holds, so x jumps to 5 although just 0.1 s of
    // the 1 s move has played.
    s.Kill(true);
    EXPECT_FLOAT_EQ(t.Position().x, 5);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(kills, 2);
}

}  // namespace
}  // namespace engine
