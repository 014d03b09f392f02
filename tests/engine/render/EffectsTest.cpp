// Particles, trails and lines: simulation and the geometry they hand to the renderer.

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

// A draw list whose view sits at the given eye with fixed axes: forward along +z, right along +x
// and up along +y.
DrawList ListSeenFrom(glm::vec3 eye) {
    DrawList l;
    l.view = {eye, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    return l;
}

struct Effects : ::testing::Test {
    test::SceneFixture f;
    // A fixed seed makes the random parts of the effects the same in each run.
    void SetUp() override { Random::InitState(7); }
};

TEST_F(Effects, BurstEmitsOnceAndParticlesDieAfterTheirLifetime) {
    ParticleSystem* ps = f.scene->CreateObject("Sparks")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts = {{0, 12}};
    // Equal ends of the range leave no randomness, so the particles die together after 0.5 s.
    ps->startLifetime = {0.5f, 0.5f};
    ps->duration = 1;
    // The component was added before its settings, so it is stopped, cleared and started again to
    // run with the burst.
    ps->Stop(true);
    ps->Play();
    f.Frame(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 12);
    f.Frame(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 12) << "a burst fires once";
    // Brings the time to about 0.6 s, past the 0.5 s lifetime. No draw may be handed over for an
    // empty system.
    f.Simulate(0.4f, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    DrawList list = ListSeenFrom({0, 0, -5});
    ps->CollectDraws(list);
    EXPECT_TRUE(list.dynamics.empty());
}

TEST_F(Effects, RateEmitsOverTimeWithinThePool) {
    ParticleSystem* ps = f.scene->CreateObject("Smoke")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 100;
    ps->looping = true;
    ps->startLifetime = {10, 10};
    ps->maxParticles = 30;
    ps->Play();
    f.Frame(0.1f);
    // 100 per second for 0.1 s gives 10 particles. The next second would add 100 more, but the
    // limit is 30 and the 10 s lifetime keeps any from making room.
    EXPECT_EQ(ps->ParticleCount(), 10);
    f.Simulate(1, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 30) << "the pool caps live particles";
    DrawList list = ListSeenFrom({0, 0, -5});
    ps->CollectDraws(list);
    ASSERT_EQ(list.dynamics.size(), 1u);
    EXPECT_EQ(list.dynamics[0].count, 30u * 6) << "two triangles per particle";
}

TEST_F(Effects, GravityPullsParticlesDown) {
    ParticleSystem* ps = f.scene->CreateObject("Drops")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->startSpeed = {0, 0};
    ps->gravityModifier = 1;
    ps->startLifetime = {5, 5};
    ps->Play();
    ps->Emit(1);
    ps->Simulate(1);
    // The expected depth fits one whole 1 s step that gains speed first and then moves by it, 9.81
    // * 1 * 1. A continuous fall would cover about 4.9, so the step size matters here.
    EXPECT_NEAR(ps->WorldBounds().min.y, -9.81f, 0.2f);
}

TEST_F(Effects, StopActionDeactivatesThePooledEffectOnceItsParticlesAreGone) {
    SceneObject* o = f.scene->CreateObject("HitEffect_A");
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts = {{0, 5}};
    // Emission ends at 0.2 s but the particles live for 0.5 s. The object must therefore still be
    // active at 0.35 s and off by 0.65 s.
    ps->duration = 0.2f;
    ps->startLifetime = {0.5f, 0.5f};
    ps->stopAction = ParticleStopAction::Deactivate;
    o->SetActive(false);
    o->SetActive(true);  // taken from the pool: plays again from the start
    f.Frame(0.05f);
    EXPECT_EQ(ps->ParticleCount(), 5);
    f.Simulate(0.3f, 0.05f);
    EXPECT_TRUE(o->ActiveSelf()) << "still showing its last particles";
    f.Simulate(0.3f, 0.05f);
    EXPECT_FALSE(o->ActiveSelf());
    o->SetActive(true);
    f.Frame(0.05f);
    EXPECT_EQ(ps->ParticleCount(), 5) << "re-activation replays it";
}

// A system that was never started also has no particles, just like a finished one, so an empty
// pool alone must not trigger the stop action.
TEST_F(Effects, ASystemThatNeverPlayedDoesNotDeactivateItself) {
    SceneObject* o = f.scene->CreateObject("Idle");
    ParticleSystem* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->stopAction = ParticleStopAction::Deactivate;
    f.Simulate(0.5f);
    EXPECT_TRUE(o->ActiveSelf());
}

TEST_F(Effects, TrailKeepsPointsForItsTimeAndZeroTimeClearsIt) {
    SceneObject* o = f.scene->CreateObject("Fist");
    TrailRenderer* trail = o->AddComponent<TrailRenderer>();
    trail->SetTime(0.3f);
    for (int i = 0; i < 10; ++i) {
        o->GetTransform().SetPosition({float(i), 0, 0});
        f.Frame(0.05f);
    }
    // At 0.05 s a frame, the ages 0 to 0.30 s give 7 points.
    EXPECT_EQ(trail->PointCount(), 7u) << "points older than 0.3 s fall away";
    DrawList list = ListSeenFrom({0, 0, -5});
    trail->CollectDraws(list);
    ASSERT_EQ(list.dynamics.size(), 1u);
    // Seven points make 6 segments, with two triangles or 6 vertices for each.
    EXPECT_EQ(list.dynamics[0].count, 6u * 6);
    trail->SetTime(0);
    // Setting the time to 0 clears the points at once, without waiting for a frame.
    EXPECT_EQ(trail->PointCount(), 0u);
    o->GetTransform().SetPosition({20, 0, 0});
    f.Frame(0.05f);
    EXPECT_EQ(trail->PointCount(), 0u) << "time 0 means no trail";
    trail->SetTime(0.3f);
    f.Frame(0.05f);
    // The new trail begins with a single point, so nothing joins it to the places visited before.
    EXPECT_EQ(trail->PointCount(), 1u);
}

TEST_F(Effects, LineRibbonFacesTheCameraWithItsWidth) {
    LineRenderer* line = f.scene->CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    line->startWidth = line->endWidth = 0.5f;
    DrawList list = ListSeenFrom({2, 0, -10});
    line->CollectDraws(list);
    ASSERT_EQ(list.dynamics.size(), 1u);
    // Three points make 2 segments of 6 vertices each.
    ASSERT_EQ(list.vertices.size(), 12u);
    float minY = 1e9f, maxY = -1e9f;
    for (auto& v : list.vertices) {
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
        EXPECT_NEAR(v.position.z, 0, 1e-5f) << "the ribbon lies across the view";
    }
    // The line runs along x and is seen along z, so its width spreads along y. The lowest and
    // highest vertices must lie 0.5 apart.
    EXPECT_NEAR(maxY - minY, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
