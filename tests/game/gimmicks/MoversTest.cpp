// Step tweens and their handlers, enemy-bound tweens, the path mover and the self-starting movers.

#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "game/gimmicks/movers/ConeWalkTween.h"
#include "game/gimmicks/movers/MandaraMover.h"
#include "game/gimmicks/movers/SelfMovers.h"
#include "game/gimmicks/movers/TweenBase.h"
#include "game/gimmicks/movers/TweenSetter.h"
#include "game/gimmicks/movers/TweensHandler.h"
#include "tests/game/gimmicks/GimmickFixture.h"

namespace game::test {
namespace {

// Checks the movers at two levels: static rules such as the next step of a chain are called
// directly, and whole components are stepped in a scene. A handler plays its list of step tweens
// one after another, asking NextStep which one follows and whether to play it backwards. Stepped
// tests turn seconds into frames by dividing by kStep and then compare positions. Components that
// read their settings on activation are built on an inactive object, filled in and then switched
// on.
TEST(TweenChain, PingPongsThroughTheListAndStopsAtTheEndWithoutLoop) {
    struct Case {
        const char* name;
        int count;
        bool loop;
        std::vector<int> order;  // indices played after the first (negative: reversed)
        bool endsAfter;          // the chain ends after `order`
    } cases[] = {
        {"SingleLoops", 1, true, {-0, 0, -0, 0}, false},
        {"PairLoops", 2, true, {1, -1, -0, 0, 1}, false},
        {"ThreeOnce", 3, false, {1, 2}, true},
    };
    // The pair runs 0, 1, then 1 reversed, 0 reversed, 0 and 1 again: at either end the same step
    // is played the other way before the chain moves on. Three without a loop run 0, 1, 2 and end.
    for (const Case& c : cases) {
        // The first element counts as already played, so the walk starts from index 0 going
        // forward.
        int index = 0;
        bool reverse = false;
        std::vector<int> played;
        bool more = true;
        for (size_t i = 0; i < c.order.size() && more; ++i) {
            // NextStep updates index and reverse in place and returns false when nothing is left
            // to play.
            more = TweensHandler::NextStep(c.count, c.loop, index, reverse);
            if (more) played.push_back(reverse ? -index : index);
        }
        if (c.endsAfter) {
            EXPECT_FALSE(TweensHandler::NextStep(c.count, c.loop, index, reverse)) << c.name;
            // An ended chain leaves the index one past the last element, 3 for a list of three,
            // which is how a finished handler can be recognised.
            EXPECT_EQ(index, c.count) << c.name;
        }
        // Cut to the number of steps played, so a chain that stops early is still compared on its
        // common part. The size check after it reports the missing steps.
        std::vector<int> expected(c.order.begin(), c.order.begin() + static_cast<long>(played.size()));
        EXPECT_EQ(played, expected) << c.name;
        EXPECT_EQ(played.size(), c.order.size()) << c.name;
    }
}

// Adds linear moves by an offset, so that the distance covered is in proportion to the time.
struct MoverFixture : GimmickFixture {
    SimpleMove* AddMove(engine::SceneObject& o, glm::vec3 offset, float seconds) {
        auto* m = o.AddComponent<SimpleMove>();
        m->targetVector = offset;
        m->behaveDuration = seconds;
        m->_ease = engine::Ease::Linear;
        return m;
    }
};

// Three moves of 0.2 s on different axes, so the position shows which of them have run.
TEST_F(MoverFixture, AHandlerRunsThreeMovesInOrderOnceAndEndsPastTheLast) {
    Start();
    auto* o = scene->CreateObject("Platform");
    auto* handler = o->AddComponent<TweensHandler>();
    SimpleMove* moves[] = {AddMove(*o, {1, 0, 0}, 0.2f), AddMove(*o, {0, 1, 0}, 0.2f),
                           AddMove(*o, {0, 0, 1}, 0.2f)};
    for (auto* m : moves) handler->Tweens.push_back(m);
    // At 0.3 s the first move is complete and the second is about half done, hence x at 1 and y
    // still short of 1.
    PhysicsSteps(static_cast<int>(0.3f / kStep));
    EXPECT_EQ(handler->index, 1);
    EXPECT_NEAR(o->GetTransform().Position().x, 1, 1e-4);
    EXPECT_LT(o->GetTransform().Position().y, 1);
    // One more second is well past the 0.6 s the three moves need together. The position then
    // stays at the sum of the offsets.
    PhysicsSteps(static_cast<int>(1.0f / kStep));
    EXPECT_EQ(handler->index, 3);
    EXPECT_NEAR(glm::distance(o->GetTransform().Position(), glm::vec3(1, 1, 1)), 0, 1e-4);
}

// With a single move in the list, looping means playing that move forwards and backwards in turn.
TEST_F(MoverFixture, ALoopingHandlerWithOneMoveGoesThereAndBackForEver) {
    Start();
    auto* o = scene->CreateObject("Platform");
    auto* handler = o->AddComponent<TweensHandler>();
    handler->isLoop = true;
    handler->Tweens.push_back(AddMove(*o, {2, 0, 0}, 0.2f));
    // The ends reached after the start, in order: there (2), back (0), there, back...
    std::vector<int> ends;
    for (int frame = 0; frame < 150; ++frame) {
        PhysicsSteps();
        float x = o->GetTransform().Position().x;
        // A frame within 1e-4 of an end counts as that end, and the frames between are marked -1
        // and dropped. Repeats of the same end are merged, so the list holds only changes of end.
        int end = x > 2 - 1e-4f ? 2 : (x < 1e-4f ? 0 : -1);
        if (end >= 0 && (ends.empty() || ends.back() != end)) ends.push_back(end);
    }
    // Requires at least two full round trips and one more arrival. A handler that stopped early
    // would otherwise pass on a short list.
    ASSERT_GE(ends.size(), 5u);
    for (size_t i = 0; i < ends.size(); ++i) EXPECT_EQ(ends[i], i % 2 == 0 ? 2 : 0) << "end " << i;
}

// The handler sits on the enemy's own object and loops, so without the death check the tween would
// go on moving it.
TEST_F(MoverFixture, TheHandlerStopsEverythingWhenItsEnemyDies) {
    Enemy* enemy = MakeEnemy("Walker", {0, 0, 0});
    Start();
    auto* handler = enemy->Object().AddComponent<TweensHandler>();
    handler->isLoop = true;
    handler->Tweens.push_back(AddMove(enemy->Object(), {0, 0, 3}, 1));
    PhysicsSteps(5);
    // Called five steps into a move of one second, so a tween is running when the enemy dies.
    enemy->SetDead();
    PhysicsSteps(2);
    EXPECT_TRUE(handler->isKilledTween);
    EXPECT_FALSE(engine::Tweens::IsTweening(&enemy->GetTransform()));
}

TEST_F(MoverFixture, APathStepRunTwiceReportsFinishedAtOnce) {
    Start();
    auto* pathRoot = scene->CreateObject("Path");
    for (int i = 0; i < 3; ++i)
        scene->CreateObject("P" + std::to_string(i), &pathRoot->GetTransform())
            ->GetTransform()
            .SetPosition({i * 1.0f, 0, 0});
    auto* o = scene->CreateObject("Cup");
    // Inactive while the path is assigned, because the points are collected on activation, as the
    // size check after SetActive shows.
    o->SetActive(false);
    auto* follow = o->AddComponent<SimplePathFollowTween>();
    follow->pathParent = pathRoot;
    follow->behaveDuration = 0.2f;
    follow->isSetLookAt = false;
    o->SetActive(true);
    ASSERT_EQ(follow->path.size(), 3u);
    follow->StartTween();
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(0));
    PhysicsSteps(15);
    EXPECT_TRUE(follow->isBehaviorFinished());
    EXPECT_NEAR(o->GetTransform().Position().x, 2, 1e-4);
    // No step runs between this call and the check, so the second start has to report finished at
    // once. A handler waiting on this step can then move on.
    follow->StartTween();
    EXPECT_TRUE(follow->isBehaviorFinished());
}

// Checks the exact step on which each leg ends, so a leg that lost or gained a step at the turn
// would show.
TEST_F(MoverFixture, SimpleMoveLoopArrivesOnItsLastPhysicsStepAndComesBack) {
    Start();
    auto* o = scene->CreateObject("Lift");
    auto* loop = o->AddComponent<SimpleMoveLoop>();
    loop->_move = {0, 2, 0};
    loop->_duration = 0.2f;
    loop->_ease = engine::Ease::Linear;
    // The first leg starts in the first frame's physics step and takes `steps` of them.
    int steps = static_cast<int>(0.2f / kStep);
    // One step short of the leg, so the lift must still be visibly below 2.
    PhysicsSteps(steps - 1);
    EXPECT_LT(o->GetTransform().Position().y, 2 - 1e-3);
    PhysicsSteps(1);
    EXPECT_NEAR(o->GetTransform().Position().y, 2, 1e-4);
    PhysicsSteps(steps);
    EXPECT_NEAR(o->GetTransform().Position().y, 0, 1e-4);
    PhysicsSteps(steps);
    EXPECT_NEAR(o->GetTransform().Position().y, 2, 1e-4);
    // Kill leaves the lift where it is, at the top, and removes the component. A leg still running
    // would have brought it back to 0.
    loop->Kill();
    PhysicsSteps(steps);
    EXPECT_NEAR(o->GetTransform().Position().y, 2, 1e-4);
    EXPECT_FALSE(o->GetComponent<SimpleMoveLoop>());
}

// Forward is read instead of angles: half a turn about y takes it from +z to -z, and a full turn
// brings it back.
TEST_F(MoverFixture, SimpleRotationTurnsAFullCircleAndStartsAgain) {
    Start();
    auto* o = scene->CreateObject("Turntable");
    auto* spin = o->AddComponent<SimpleRotation>();
    spin->_rotation = {0, 360, 0};
    spin->_duration = 0.4f;
    PhysicsSteps(static_cast<int>(0.2f / kStep));
    glm::vec3 forward = o->GetTransform().Forward();
    EXPECT_NEAR(forward.z, -1, 1e-3) << "half way round";
    PhysicsSteps(static_cast<int>(0.2f / kStep));
    EXPECT_NEAR(o->GetTransform().Forward().z, 1, 1e-3);
    EXPECT_TRUE(engine::Tweens::IsTweening(&o->GetTransform())) << "endless";
}

// Three runners share two paths and are released one second apart.
TEST_F(MoverFixture, PathMoverSendsTargetsApartDealingThePathsInTurn) {
    Start();
    std::vector<engine::SceneObject*> tracks;
    for (int t = 0; t < 2; ++t) {
        auto* track = scene->CreateObject("Track" + std::to_string(t));
        for (int i = 0; i < 3; ++i)
            scene->CreateObject("P", &track->GetTransform())
                ->GetTransform()
                .SetPosition({t * 10.0f + i, 0, i * 1.0f});
        tracks.push_back(track);
    }
    auto* moverObject = scene->CreateObject("Mover");
    // Inactive until paths and targets are filled in. Activation is what hides the targets, and
    // the first one is released in the step after it.
    moverObject->SetActive(false);
    auto* mover = moverObject->AddComponent<PathMover>();
    mover->delayTime = 1;
    mover->moveDuration = 4;
    for (auto* t : tracks) mover->pathParents.push_back(t);
    std::vector<PathFollowTween*> runners;
    for (int i = 0; i < 3; ++i) {
        auto* r = scene->CreateObject("Runner" + std::to_string(i))->AddComponent<PathFollowTween>();
        runners.push_back(r);
        mover->targets.push_back(r);
    }
    moverObject->SetActive(true);
    for (auto* r : runners) EXPECT_FALSE(r->Object().ActiveSelf());
    PhysicsSteps(1);
    EXPECT_TRUE(runners[0]->Object().ActiveSelf());
    EXPECT_FALSE(runners[1]->Object().ActiveSelf());
    // Together with the first step this makes one step less than a second, so the second runner
    // must still be hidden. The three steps after it go just past the second.
    PhysicsSteps(static_cast<int>(1.0f / kStep) - 2);
    EXPECT_FALSE(runners[1]->Object().ActiveSelf()) << "not before its second";
    PhysicsSteps(3);
    EXPECT_TRUE(runners[1]->Object().ActiveSelf());
    EXPECT_FALSE(runners[2]->Object().ActiveSelf());
    PhysicsSteps(static_cast<int>(1.0f / kStep));
    ASSERT_TRUE(runners[2]->Object().ActiveSelf());
    for (auto* r : runners) ASSERT_EQ(r->pathes.size(), 3u);
    // Track 1 starts at x = 10 and track 0 at 0, so the first point tells which path a runner was
    // given: tracks 0, 1 and 0.
    EXPECT_EQ(runners[0]->pathes[0].x, 0);
    EXPECT_EQ(runners[1]->pathes[0].x, 10) << "the second path goes to the second target";
    EXPECT_EQ(runners[2]->pathes[0].x, 0) << "and the paths are dealt out again";
    // The mover passes its moveDuration of 4 on to the runner as moveSpeed.
    EXPECT_EQ(runners[1]->moveSpeed, 4);
}

// Starting from -1, picking in order gives 0, 1, 2 and wraps to 0 for three points.
TEST(ConeWalkRule, PicksInOrderOrAtRandomNeverTheSameTwice) {
    int before = 0;
    int now = -1;
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) order.push_back(now = ConeWalkTween::NextIndex(now, before, 3, false));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));
    before = 0;
    now = -1;
    // NextIndex stores its result in before, and that is the index the next random pick has to
    // avoid. The loop copies the old value first to compare the two.
    for (int i = 0; i < 30; ++i) {
        int last = before;
        now = ConeWalkTween::NextIndex(now, before, 3, true);
        EXPECT_NE(now, last);
        EXPECT_EQ(before, now);
    }
    before = 0;
    EXPECT_EQ(ConeWalkTween::NextIndex(0, before, 1, true), 0) << "one point: no other to pick";
}

TEST(MandaraSpin, TurnsCounterClockwiseAboutTheCentreKeepingZ) {
    // The offset from the centre is (1, 0), and a turn of 90 degrees makes it (0, 1), which lands
    // on (1, 2). The z of 5 comes from the point, not from the centre.
    glm::vec3 p = MandaraMover::Spin({2, 1, 5}, {1, 1, 0}, 90);
    EXPECT_NEAR(glm::distance(p, glm::vec3(1, 2, 5)), 0, 1e-5);
}

}  // namespace
}  // namespace game::test
