// Level scripts that react to contacts and triggers, count kills, pass bodies through portals and slow
// time: the rules where timing, counts and once-only behaviour can go wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Input.h"
#include "game/levelscripts/events/LumoKillCountEvent.h"
#include "game/levelscripts/triggers/ContactKills.h"
#include "game/levelscripts/triggers/Portals.h"
#include "game/levelscripts/triggers/Pushers.h"
#include "game/levelscripts/triggers/SlowTime.h"
#include "game/levelscripts/triggers/Switches.h"
#include "game/levelscripts/triggers/Train.h"
#include "game/player/Hand.h"
#include "tests/game/gimmicks/GimmickFixture.h"

namespace game::test {
namespace {

/// Log lines written while it lives.
struct LogLines {
    // The subscription captures this object's address, so a LogLines must stay where it was built;
    // a copy or move would leave the callback writing into the old one.
    LogLines() {
        id = engine::Log::Subscribe([this](const engine::LogEntry& e) { lines.push_back(e.message); });
    }
    // Without this, the next log line after the scope ends would push into a destroyed vector.
    ~LogLines() { engine::Log::Unsubscribe(id); }
    // Compares whole messages, so a line that merely contains the text is not counted.
    int Count(const std::string& text) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
    std::vector<std::string> lines;
    int id = 0;
};

/// A contact report from `other`, touching at `point`.
struct ContactFrom {
    // Fills in the report by hand so that a test can call a script's contact handler directly. The
    // report's contact list is a span over this object's own `point`, so `hit` may be used only
    // while the ContactFrom lives, and a copy's span would still look at the original's point.
    explicit ContactFrom(engine::SceneObject& other, glm::vec3 at = glm::vec3(0),
                         glm::vec3 relativeVelocity = glm::vec3(0)) {
        point.point = at;
        hit.gameObject = &other;
        hit.transform = &other.GetTransform();
        hit.collider = other.GetComponent<engine::Collider>();
        hit.relativeVelocity = relativeVelocity;
        hit.contacts = std::span<const engine::ContactPoint>(&point, 1);
    }
    engine::ContactPoint point;
    engine::Collision hit;
};

// `at` throws when the enemy was made with fewer parts than the test asks for, so a wrong index
// shows up at once instead of reading past the list.
engine::Collider& FirstCollider(Enemy& enemy, size_t part) { return *enemy.ragdollParts.at(part); }

// --- kills on touch --------------------------------------------------------------------------------

enum class Killer { Qe11, Qe7Hand, LumoArmed, LumoUnarmed };

struct KillCase {
    const char* name;
    Killer killer;
    bool alreadyDead;
    bool dies;
};

class TouchKills : public GimmickFixture, public ::testing::WithParamInterface<KillCase> {};

// Each row builds one trap, hands it one touch directly and compares the kill count before and
// after. The enemy is the same in every row; what varies is the script, whether the enemy was dead
// beforehand and whether the script was armed.
TEST_P(TouchKills, KillTheLivingEnemyThatTouchesOnlyWhenTheyShould) {
    const KillCase& c = GetParam();
    Enemy* victim = MakeEnemy("Victim", {0, 0, 0});
    Start();
    PhysicsSteps();
    // The corpse rows need the first death fully counted before `killsBefore` is read; the four
    // steps give it time. Otherwise that death would arrive later and look like a kill by the
    // trap.
    if (c.alreadyDead) {
        victim->SetDead();
        PhysicsSteps(4);
    }
    const int killsBefore = kills;
    auto* trap = scene->CreateObject("Trap");
    engine::SceneObject& part = FirstCollider(*victim, 0).Object();
    ContactFrom touch(part, {0, 1, 0});
    switch (c.killer) {
        case Killer::Qe11:
            trap->AddComponent<qe_11>()->OnCollisionEnter(touch.hit);
            break;
        case Killer::Qe7Hand:
            trap->AddComponent<qe_7_hand>()->OnTriggerEnter(FirstCollider(*victim, 0));
            break;
        case Killer::LumoArmed:
        case Killer::LumoUnarmed: {
            auto* lumo = trap->AddComponent<LumoKillGimmick>();
            // The two Lumo rows differ in this call alone: the same contact must give one kill
            // with the flag set and none without it.
            if (c.killer == Killer::LumoArmed) lumo->SetActiveCheckFlag();
            lumo->OnCollisionEnter(touch.hit);
            break;
        }
    }
    PhysicsSteps(30);  // past the kill's hit stop and its three counting steps
    EXPECT_EQ(kills - killsBefore, c.dies ? 1 : 0);
    // Reads as "if it should die, it is dead". Rows that expect no kill pass here whatever the
    // flag says, because a corpse may already have it set; for them the count above is the real
    // check.
    EXPECT_TRUE(victim->killed || !c.dies);
}

INSTANTIATE_TEST_SUITE_P(Scripts, TouchKills,
                         ::testing::Values(KillCase{"Qe11", Killer::Qe11, false, true},
                                           KillCase{"Qe11Corpse", Killer::Qe11, true, false},
                                           KillCase{"Qe7Hand", Killer::Qe7Hand, false, true},
                                           KillCase{"Qe7HandCorpse", Killer::Qe7Hand, true, false},
                                           KillCase{"LumoArmed", Killer::LumoArmed, false, true},
                                           KillCase{"LumoUnarmed", Killer::LumoUnarmed, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two touches with no enemy behind them: a live body that is a plain rock, and a default-built
// report in which no object, transform or collider was filled in.
TEST_F(GimmickFixture, ATouchWithoutAnEnemyKillsNothingAndDoesNotCrash) {
    Start();
    auto* rock = MakeBody("Rock", {0, 1, 0});
    ContactFrom touch(rock->Object());
    scene->CreateObject("Trap")->AddComponent<qe_11>()->OnCollisionEnter(touch.hit);
    engine::Collision empty;  // a report whose object is already gone
    scene->CreateObject("Trap2")->AddComponent<qe_11>()->OnCollisionEnter(empty);
    PhysicsSteps(4);
    EXPECT_EQ(kills, 0);
}

// --- the cannon ----------------------------------------------------------------------------------

TEST_F(GimmickFixture, CannonPushesItsManForFivePhysicsStepsOnceTheHandReachesIn) {
    Enemy* man = MakeEnemy("Man", {0, 0, 0});
    Start();
    PhysicsSteps();
    // The blast starts switched off, so finding it active later shows that firing turned it on.
    auto* blast = scene->CreateObject("Blast");
    blast->SetActive(false);
    auto* cannon = scene->CreateObject("Cannon")->AddComponent<CannonHuman>();
    cannon->enemy = man;
    cannon->explosion = blast;
    cannon->forward = {0, 1, 0};
    cannon->force = 2;
    // This body enters first, while the cannon is still unfired, so a cannon that reacted to any
    // collider would be caught here.
    auto* stranger = MakeBody("Stranger", {5, 0, 0});
    cannon->OnTriggerEnter(*stranger->GetComponent<engine::Collider>());
    EXPECT_FALSE(cannon->Fired()) << "only a hand collider fires it";

    // The Hand component sits on the parent, not on the finger's own object, as the collider that
    // enters is a child of the hand.
    auto* handRoot = scene->CreateObject("Hand");
    handRoot->AddComponent<Hand>();
    auto* finger = MakeSphereTrigger("Finger", {0, 1, 0}, 0.1f, &handRoot->GetTransform());
    cannon->OnTriggerEnter(*finger);
    ASSERT_TRUE(cannon->Fired());
    EXPECT_TRUE(blast->ActiveSelf());
    engine::RigidBody* part = man->ragdollRigidbodies[0].Get();
    // Gravity would take speed off the upward push on each step and blur the velocity checks
    // below.
    part->SetUseGravity(false);
    // One step per check: the push adds 2 m/s up on each of the next five steps, then stops.
    for (int step = 1; step <= 7; ++step) {
        PhysicsSteps();
        // With five push steps the count reads 4, 3, 2, 1, 0 after steps 1 to 5, and must stay at
        // 0 for steps 6 and 7 rather than go negative.
        EXPECT_EQ(cannon->StepsLeft(), std::max(0, CannonHuman::kPushSteps - step)) << "step " << step;
    }
    float vy = part->Velocity().y;
    // Five pushes of 2 m/s would give a free body 10 m/s; the check asks for more than 0.6 of
    // that, 6 m/s.
    EXPECT_GT(vy, 0.6f * CannonHuman::kPushSteps * 2) << "joints to the other parts take some of it";
    PhysicsSteps(2);
    EXPECT_LE(part->Velocity().y, vy + 0.01f) << "no push after the fifth step";
    cannon->OnTriggerEnter(*finger);
    EXPECT_EQ(cannon->StepsLeft(), 0) << "a cannon fires once";
    // The man is pushed on five steps and the finger enters twice, yet he counts as a single kill.
    EXPECT_EQ(kills, 1);
}

// --- counted entries and kill counts --------------------------------------------------------------

TEST_F(GimmickFixture, BullChargesOncePerEnemyUntilAllItsCollidersHaveLeft) {
    // Enemy A has three colliders, so the script has to count entries per enemy rather than react
    // to each one. By the calls below, A's colliders inside number 3, then 1 after two exits, 2
    // after a re-entry and 0 after two more exits; a new charge is due only on an entry that
    // starts from 0.
    Enemy* a = MakeEnemy("A", {0, 0, 0}, {{0, 1, 0}, {0, 1.5f, 0}, {0, 0.5f, 0}});
    Enemy* b = MakeEnemy("B", {3, 0, 0});
    Start();
    auto* bull = scene->CreateObject("Bull")->AddComponent<BullFight>();
    bull->attackForceDir = {0, 2, 0};  // normalised: only the direction counts
    bull->forceValue = 4;
    for (size_t i = 0; i < 3; ++i) bull->OnTriggerEnter(FirstCollider(*a, i));
    EXPECT_EQ(bull->Attacks(), 1);
    // B enters while A is still inside, so the counts must be kept apart for each enemy; one
    // shared count would miss this charge.
    bull->OnTriggerEnter(FirstCollider(*b, 0));
    EXPECT_EQ(bull->Attacks(), 2);
    bull->OnTriggerExit(FirstCollider(*a, 0));
    bull->OnTriggerExit(FirstCollider(*a, 1));
    bull->OnTriggerEnter(FirstCollider(*a, 0));
    EXPECT_EQ(bull->Attacks(), 2) << "one of its colliders never left";
    bull->OnTriggerExit(FirstCollider(*a, 0));
    bull->OnTriggerExit(FirstCollider(*a, 2));
    bull->OnTriggerExit(FirstCollider(*a, 2));  // an extra exit must not go below zero
    bull->OnTriggerEnter(FirstCollider(*a, 1));
    EXPECT_EQ(bull->Attacks(), 3);
    bull->OnTriggerEnter(*MakeBody("Rock", {0, 0, 5})->GetComponent<engine::Collider>());
    EXPECT_EQ(bull->Attacks(), 3) << "not an enemy";
}

// Checks the strength and direction of the push on one part, by the change in its velocity over a
// single physics step.
TEST_F(GimmickFixture, BullPushesALimpEnemyAlongItsDirection) {
    Enemy* a = MakeEnemy("A", {0, 0, 0});
    Start();
    PhysicsSteps();
    a->Kill(Enemy::KillType::Power, {0, -5, 0}, glm::vec3(0), 0);  // limp: the parts are free
    PhysicsSteps(4);
    auto* bull = scene->CreateObject("Bull")->AddComponent<BullFight>();
    // The length of 3 must not matter: a part of mass 1 should gain 6 m/s, not 18.
    bull->attackForceDir = {0, 0, 3};
    bull->forceValue = 6;
    engine::RigidBody* part = a->ragdollRigidbodies[0].Get();
    // Read after the kill has settled for four steps, so that the difference holds the bull's push
    // and not the kill's. The z axis is compared because gravity acts along y.
    glm::vec3 before = part->Velocity();
    bull->OnTriggerEnter(FirstCollider(*a, 0));
    PhysicsSteps();
    EXPECT_NEAR(part->Velocity().z - before.z, 6.0f / part->Mass(), 0.3f) << "impulse 6 along +z on the part";
}

struct CountCase {
    const char* name;
    // The total number of kills that should raise the event; 0 is allowed and is met before anyone
    // dies.
    int eventKillCount;
    std::vector<int> killsPerFrame;  // enemies killed before each frame
    // Counted from 0, as an index into `killsPerFrame`.
    int firesOnFrame;                // -1: never
};

class KillCounts : public GimmickFixture, public ::testing::WithParamInterface<CountCase> {};

// Plays a row's kills frame by frame, notes the first frame on which the event was heard, and then
// checks both that frame and the total number of calls.
TEST_P(KillCounts, RaiseTheirEventExactlyOnceWhenTheCountIsReached) {
    const CountCase& c = GetParam();
    std::vector<Enemy*> enemies;
    // Four enemies exist, so a row's kills may add up to four at most; a fifth would make the
    // `at(next++)` below throw.
    for (int i = 0; i < 4; ++i) enemies.push_back(MakeEnemy("E" + std::to_string(i), {2.0f * i, 0, 0}));
    Start();
    auto* counter = scene->CreateObject("Counter")->AddComponent<LumoKillCountEvent>();
    counter->eventKillCount = c.eventKillCount;
    for (Enemy* e : enemies) counter->enemies.push_back(e);
    recorder->Listen(counter->onKillEvent);
    size_t next = 0;
    int firedOn = -1;
    for (size_t frame = 0; frame < c.killsPerFrame.size(); ++frame) {
        for (int k = 0; k < c.killsPerFrame[frame]; ++k) enemies.at(next++)->SetDead();
        PhysicsSteps();
        // Latches the first frame only, since `calls` stays above zero on all later frames.
        if (recorder->calls > 0 && firedOn < 0) firedOn = static_cast<int>(frame);
    }
    // Extra steps with no new kills, to catch an event that comes late or is raised again while
    // the count remains reached.
    PhysicsSteps(3);
    EXPECT_EQ(firedOn, c.firesOnFrame);
    EXPECT_EQ(recorder->calls, c.firesOnFrame >= 0 ? 1 : 0);
}

// In OneByOne the totals after each frame are 0, 1, 1, 2, 3, so the event falls on frame 3 and the
// kill on frame 4 must not raise it again. In StepsOverTheCount they are 1, 3, 3: the total jumps
// from 1 past 2, so a script that tested for equality would never fire.
INSTANTIATE_TEST_SUITE_P(Counts, KillCounts,
                         ::testing::Values(CountCase{"OneByOne", 2, {0, 1, 0, 1, 1}, 3},
                                           CountCase{"StepsOverTheCount", 2, {1, 2, 0}, 1},
                                           CountCase{"NeverReached", 3, {1, 1, 0}, -1},
                                           CountCase{"ZeroFiresAtOnce", 0, {0, 0}, 0},
                                           CountCase{"AllOfThem", 4, {1, 1, 1, 1, 0}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// One enemy is dead and the other no longer exists. With a count of 2, the event can only come if
// the list entry whose object is gone counts as a kill as well.
TEST_F(GimmickFixture, ADestroyedEnemyCountsAsKilled) {
    Enemy* a = MakeEnemy("A", {0, 0, 0});
    Enemy* b = MakeEnemy("B", {3, 0, 0});
    Start();
    auto* counter = scene->CreateObject("Counter")->AddComponent<LumoKillCountEvent>();
    counter->eventKillCount = 2;
    counter->enemies = {a, b};
    a->SetDead();
    scene->DestroyImmediate(&b->Object());
    PhysicsSteps();
    EXPECT_TRUE(counter->Fired());
}

// --- portals ---------------------------------------------------------------------------------------

struct PortalFixture : GimmickFixture {
    // The entry portal keeps its default pose, unrotated at the origin, while the exit is moved
    // and turned. Position and direction therefore both change in a pass, and a script that forgot
    // either one would fail. The scene owns both objects; the fixture just points at them.
    PortalFixture() {
        auto* exitObject = scene->CreateObject("Exit");
        exitObject->GetTransform().SetPosition({10, 5, 0});
        exitObject->GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
        exit = exitObject->AddComponent<PortalB>();
        portal = scene->CreateObject("Portal")->AddComponent<PortalA>();
        portal->portalB = exit;
    }
    PortalB* exit = nullptr;
    PortalA* portal = nullptr;
};

// The incoming velocity (0, -3, 4) has length 5, so the box must leave at (5, 0, 0): the speed is
// kept and the old direction dropped. Its place is the exit's own position, without the offset it
// had from the entry.
TEST_F(PortalFixture, ABodyComesOutAtTheExitKeepingItsSpeedAlongTheExitForward) {
    Start();
    auto* box = MakeBody("Box", {0, 1, 0});
    box->SetVelocity({0, -3, 4});
    portal->OnTriggerEnter(*box->GetComponent<engine::Collider>());
    EXPECT_EQ(portal->Passed(), 1);
    EXPECT_NEAR(glm::distance(box->GetTransform().Position(), glm::vec3(10, 5, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(box->Velocity(), glm::vec3(5, 0, 0)), 0, 1e-3f);
}

TEST_F(PortalFixture, ABodyOfSeveralCollidersPassesOncePerPhysicsStep) {
    Start();
    auto* box = MakeBody("Box", {0, 1, 0});
    // The second collider sits on a child that has no body of its own, so both colliders stand for
    // the box's one body.
    auto* second = scene->CreateObject("Second", &box->GetTransform())->AddComponent<engine::BoxCollider>();
    box->SetVelocity({0, 0, 2});
    portal->OnTriggerEnter(*box->GetComponent<engine::Collider>());
    portal->OnTriggerEnter(*second);  // the same step: already through
    EXPECT_EQ(portal->Passed(), 1);
    PhysicsSteps();
    // Brings the box back from the exit to where it first entered, ready for the second pass.
    box->GetTransform().SetPosition({0, 1, 0});
    portal->OnTriggerEnter(*second);  // a later step: a new pass
    EXPECT_EQ(portal->Passed(), 2);
}

// Four colliders, each with a different reason to stay: a kinematic body, a body on layer 12, a
// body parented to the portal itself, and a collider with no body at all.
TEST_F(PortalFixture, LeavesAloneWhatItMustNotMove) {
    Start();
    auto* kinematic = MakeBody("Kinematic", {0, 1, 0});
    kinematic->SetKinematic(true);
    auto* held = MakeBody("Held", {1, 1, 0});
    held->Object().SetLayer(12);
    auto* own = MakeBody("Own", {2, 1, 0}, 1, false, &portal->GetTransform());
    auto* staticOne = scene->CreateObject("Static")->AddComponent<engine::BoxCollider>();
    for (engine::Collider* c :
         {kinematic->GetComponent<engine::Collider>(), held->GetComponent<engine::Collider>(),
          own->GetComponent<engine::Collider>(), static_cast<engine::Collider*>(staticOne)})
        portal->OnTriggerEnter(*c);
    EXPECT_EQ(portal->Passed(), 0);
    // The body below has none of the four reasons against it, so the lack of an exit is what must
    // stop it.
    portal->portalB = nullptr;
    portal->OnTriggerEnter(*MakeBody("Free", {3, 1, 0})->GetComponent<engine::Collider>());
    EXPECT_EQ(portal->Passed(), 0) << "no exit, no pass";
}

// The corpse has to move as one: however many of its parts touch the portal in a step, there is a
// single pass, and the parts and the grab point keep their arrangement around part 0.
TEST_F(PortalFixture, ADeadEnemyGoesThroughWholeAndOnce) {
    Enemy* e = MakeEnemy("Corpse", {0, 0, 0}, {{0, 1, 0}, {0, 1.6f, 0}, {0.4f, 1.2f, 0}});
    Start();
    PhysicsSteps();
    e->SetDead();
    // A grab point's body hangs on a bone without being a ragdoll part; it must come along.
    auto* grabPoint =
        MakeBody("GrabPoint", e->ragdollRigidbodies[1]->GetTransform().Position() + glm::vec3(0, 0.2f, 0), 1,
                 false, &e->ragdollRigidbodies[1]->GetTransform());
    PhysicsSteps(2);
    std::vector<engine::RigidBody*> bodies;
    for (auto& rb : e->ragdollRigidbodies) bodies.push_back(rb.Get());
    bodies.push_back(grabPoint);
    // Offsets are taken from part 0 after the last physics step. No step runs between here and the
    // checks, so the simulation cannot shift the layout and the tolerance can be tight.
    std::vector<glm::vec3> offsets;
    glm::vec3 anchor = bodies[0]->GetTransform().Position();
    for (auto* rb : bodies) offsets.push_back(rb->GetTransform().Position() - anchor);
    // Part 0, the first to enter, is given speed 6, and afterwards all the bodies are expected to
    // move at (6, 0, 0), whatever each was doing before.
    e->ragdollRigidbodies[0]->SetVelocity({0, 0, 6});
    for (size_t i = 0; i < 3; ++i) portal->OnTriggerEnter(FirstCollider(*e, i));
    EXPECT_EQ(portal->Passed(), 1);
    // The exit turns a quarter about y: the parts keep their layout, turned the same way.
    const glm::quat turn = exit->GetTransform().Rotation() * glm::inverse(glm::quat(1, 0, 0, 0));
    // The turn takes +z to +x and +x to -z, so a part that was 0.4 to the +x side of part 0 must
    // come out 0.4 to its -z side; heights are unchanged.
    for (size_t i = 0; i < offsets.size(); ++i) {
        glm::vec3 expected = glm::vec3(10, 5, 0) + turn * offsets[i];
        EXPECT_NEAR(glm::distance(bodies[i]->GetTransform().Position(), expected), 0, 1e-3f) << "body " << i;
        EXPECT_NEAR(glm::distance(bodies[i]->Velocity(), glm::vec3(6, 0, 0)), 0, 1e-3f) << "body " << i;
    }
}

// Unlike the other portal's pass, where speed is kept, an enemy set down here must have lost its
// velocity of 3.
TEST_F(GimmickFixture, EnemyPortalSetsOnlyEnemiesDownAtTheExitAtRest) {
    Enemy* walker = MakeEnemy("Walker", {0, 0, 0});
    Start();
    PhysicsSteps();
    auto* exitObject = scene->CreateObject("Exit");
    exitObject->GetTransform().SetPosition({-4, 3, 2});
    auto* portal = scene->CreateObject("Portal")->AddComponent<EnemyPortal>();
    portal->exitPortal = exitObject;
    // Subscribed before the first touch, so the count of "TeleportStart" covers the box as well as
    // both touches by the enemy; a single line is expected from all three.
    LogLines log;
    auto* box = MakeBody("Box", {0, 1, 5});
    box->SetVelocity({1, 0, 0});
    portal->OnTriggerEnter(*box->GetComponent<engine::Collider>());
    EXPECT_EQ(portal->Passed(), 0) << "not an enemy";
    walker->rigidBody->SetVelocity({0, 0, 3});
    portal->OnTriggerEnter(*walker->collider);
    portal->OnTriggerEnter(FirstCollider(*walker, 0));  // its part, in the same step
    EXPECT_EQ(portal->Passed(), 1);
    EXPECT_EQ(log.Count("TeleportStart"), 1);
    EXPECT_NEAR(glm::distance(walker->GetTransform().Position(), glm::vec3(-4, 3, 2)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(walker->rigidBody->Velocity()), 0, 1e-4f);
}

// --- switches ----------------------------------------------------------------------------------------

TEST_F(GimmickFixture, ClockStopsOnlyOnAFastContactFromAnythingButTheHand) {
    struct Case {
        float speed;
        int layer;
        bool stops;
    };
    // The limit is exclusive: with a dead power of 5, a contact at exactly 5 leaves the clock
    // running and 5.01 stops it. The hand's layer is exempt even at 30.
    const Case cases[] = {{9, 0, true}, {5, 0, false}, {5.01f, 0, true}, {30, Clock::kHandLayer, false}};
    for (const Case& c : cases) {
        auto* clockObject = scene->CreateObject("Clock");
        auto* ticking = clockObject->AddComponent<engine::AudioSource>();
        ticking->loop = true;
        auto tick = std::make_shared<engine::AudioClip>();
        // The source needs a clip with real samples to be playing at all, and it loops so that it
        // does not run out by itself.
        tick->samples.assign(44100, 1000);
        ticking->clip = tick;
        auto* clock = clockObject->AddComponent<Clock>();
        clock->deadPower = 5;
        ticking->Play();
        auto* other = scene->CreateObject("Other");
        other->SetLayer(c.layer);
        ContactFrom touch(*other, {0, 0, 0}, {0, 0, c.speed});
        bool before = ticking->IsPlaying();
        clock->OnCollisionEnter(touch.hit);
        // `before` guards the rows that expect a stop: a source that had never started playing
        // would make the expression false and fail them.
        EXPECT_EQ(before && !ticking->IsPlaying(), c.stops) << "speed " << c.speed << " layer " << c.layer;
    }
}

TEST_F(GimmickFixture, LumoExplosiveGoesOffForEnemiesByNameAndDeadPartsByLayer) {
    struct Case {
        const char* name;
        const char* layer;
        bool fires;
    };
    // The name test is case-sensitive and finds "Enemy" anywhere in the object's name, so
    // BlueEnemy3 fires and enemy does not. Layers count only by the dead parts' layer:
    // EnemyBeforePunch has the word in the layer's name, and still a Leg on it does nothing.
    const Case cases[] = {{"Enemy", "Default", true},         {"BlueEnemy3", "Default", true},
                          {"Leg", "RagDoll", true},           {"enemy", "Default", false},
                          {"Leg", "EnemyBeforePunch", false}, {"Crate", "Default", false}};
    for (const Case& c : cases) {
        auto* bomb = scene->CreateObject("Bomb")->AddComponent<LumoExplosive>();
        // A new recorder for each row, so its calls start from zero and no earlier bomb is
        // counted.
        Recorder* heard = scene->CreateObject("Heard")->AddComponent<Recorder>();
        heard->Listen(bomb->onGimmick);
        auto* other = scene->CreateObject(c.name);
        other->SetLayer(engine::LayerMask::NameToLayer(c.layer));
        ContactFrom touch(*other);
        bomb->OnCollisionEnter(touch.hit);
        EXPECT_EQ(heard->calls, c.fires ? 1 : 0) << c.name << " on " << c.layer;
    }
}

TEST_F(GimmickFixture, TicTacToeIsWonOnceByTheHandsLayer) {
    auto* square = scene->CreateObject("Square")->AddComponent<TicTacToe>();
    auto* circle = scene->CreateObject("Circle");
    auto* line = scene->CreateObject("Line");
    // Both marks start hidden, so the checks can tell a square that was won from one that was
    // merely touched by the wrong layer.
    circle->SetActive(false);
    line->SetActive(false);
    square->circle = circle;
    square->line = line;
    recorder->Listen(square->win);
    auto* enemyPart = MakeSphereTrigger("Part", {0, 0, 0}, 0.2f);
    enemyPart->Object().SetLayer(9);
    square->OnTriggerEnter(*enemyPart);
    EXPECT_EQ(recorder->calls, 0);
    EXPECT_FALSE(circle->ActiveSelf());
    auto* fist = MakeSphereTrigger("Fist", {0, 0, 0}, 0.2f);
    fist->Object().SetLayer(engine::LayerMask::NameToLayer("Player"));
    auto* thumb = MakeSphereTrigger("Thumb", {0, 0, 0}, 0.1f);
    thumb->Object().SetLayer(engine::LayerMask::NameToLayer("Player"));
    square->OnTriggerEnter(*fist);
    square->OnTriggerEnter(*thumb);  // the hand's second collider in the same punch
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_TRUE(circle->ActiveSelf());
    EXPECT_TRUE(line->ActiveSelf());
}

// A's colliders are on its children and B's is on the listed object itself, so the script must
// gather both kinds. That makes three colliders and three pairs; pairs with C, which is not
// listed, must still collide.
TEST_F(GimmickFixture, PhysicsIgnoreCoversEveryPairUnderTheListedObjectsAndNothingElse) {
    auto* a = scene->CreateObject("A");
    auto* a1 = scene->CreateObject("A1", &a->GetTransform())->AddComponent<engine::BoxCollider>();
    auto* a2 = scene->CreateObject("A2", &a->GetTransform())->AddComponent<engine::BoxCollider>();
    auto* b = scene->CreateObject("B");
    auto* b1 = b->AddComponent<engine::SphereCollider>();
    auto* outsider = scene->CreateObject("C")->AddComponent<engine::BoxCollider>();
    auto* ignore = scene->CreateObject("Ignore")->AddComponent<PhysicsIgnore>();
    ignore->objects = {a, b};
    // The script gets a step to run before the pairs are looked up.
    PhysicsSteps();
    using engine::Physics;
    EXPECT_TRUE(Physics::GetIgnoreCollision(a1, a2)) << "under the same object";
    EXPECT_TRUE(Physics::GetIgnoreCollision(a1, b1));
    EXPECT_TRUE(Physics::GetIgnoreCollision(a2, b1));
    EXPECT_FALSE(Physics::GetIgnoreCollision(a1, outsider));
    EXPECT_FALSE(Physics::GetIgnoreCollision(b1, outsider));
}

// --- the train -----------------------------------------------------------------------------------------

TEST_F(GimmickFixture, TrainDropsDeadPassengersAndKillsTheRestAtTheEnd) {
    // Three passengers for three fates: one rides to the end, one dies on the way and one is taken
    // by the hand.
    Enemy* stays = MakeEnemy("Stays", {0, 0, 0});
    Enemy* falls = MakeEnemy("Falls", {1, 0, 0});
    Enemy* taken = MakeEnemy("Taken", {2, 0, 0});
    Start();
    auto* trainBody = MakeBody("Train", {0, -3, 0}, 10);
    auto* train = trainBody->Object().AddComponent<qe_4_Train>();
    for (Enemy* e : {stays, falls, taken}) {
        auto* joint = e->Object().AddComponent<engine::FixedJoint>();
        joint->SetConnectedBody(trainBody);
        // `enemies` and `joints` run in parallel: entry i of both belongs to the same passenger,
        // so they must be filled in the same order. The checks below rely on it, with 0 for Stays,
        // 1 for Falls and 2 for Taken.
        train->enemies.push_back(e);
        train->joints.push_back(joint);
    }
    PhysicsSteps();
    EXPECT_FALSE(train->Driving());
    auto* handRoot = scene->CreateObject("Hand");
    handRoot->AddComponent<Hand>();
    auto* fist = MakeBody("Fist", {0, -2, 0}, 1, false, &handRoot->GetTransform());
    ContactFrom punch(fist->Object());
    train->OnCollisionEnter(punch.hit);
    ASSERT_TRUE(train->Driving());
    PhysicsSteps();
    EXPECT_GT(trainBody->Velocity().z, 0.9f * qe_4_Train::kDriveVelocity.z) << "driven each physics step";

    falls->SetDead();
    taken->SetGrabbed();
    // The joints are checked after a physics step, which gives the train a chance to notice what
    // happened to its passengers.
    PhysicsSteps();
    EXPECT_FALSE(train->joints[1]) << "a dead passenger's joint breaks";
    EXPECT_FALSE(train->joints[2]) << "so does the joint of one the hand has taken";
    EXPECT_TRUE(train->joints[0]);

    // This trigger has the same shape, place and size as the real end; only the name differs, so
    // the name must decide.
    auto* stop = MakeSphereTrigger("NotTheEnd", {0, 0, 0}, 1);
    train->OnTriggerEnter(*stop);
    EXPECT_TRUE(train->Driving());
    auto* end = MakeSphereTrigger("EndTrigger", {0, 0, 0}, 1);
    train->OnTriggerEnter(*end);
    EXPECT_FALSE(train->Driving());
    EXPECT_TRUE(train->Arrived());
    EXPECT_TRUE(stays->killed);
    EXPECT_FALSE(train->joints[0]);
    // No physics step runs between the arrival and this check, so gravity and contacts have not
    // yet altered the fling and it can be compared closely.
    EXPECT_NEAR(stays->ragdollRigidbodies[0]->Velocity().z, qe_4_Train::kFlingVelocity.z, 1e-3f);
    PhysicsSteps(4);
    // The two are Falls, killed above by the test itself, and Stays, killed on arrival.
    EXPECT_EQ(kills, 2) << "the taken passenger is not killed by the train";
    // The same punch that started the train is given again, now after arrival.
    train->OnHandContact(punch.hit);
    EXPECT_FALSE(train->Driving()) << "a train that arrived stays put";
}

// --- slow time ----------------------------------------------------------------------------------------

struct SlowTimeFixture : GimmickFixture {
    static constexpr float kFrame = 1.0f / 60;
    // Input is reached through static calls and so outlives the scene; a new input frame keeps the
    // last button event out of the next test.
    ~SlowTimeFixture() override { engine::Input::BeginFrame(); }
    // The order matters: the input frame opens first, then the button event is fed into it, then
    // the scene ticks and can see it. A release only makes sense after a Press, which leaves the
    // button down.
    void Frame(bool release = false) {
        engine::Input::BeginFrame();
        if (release) engine::Input::FeedMouseButton(0, false);
        scene->Tick(kFrame);
    }
    void Press() {
        engine::Input::BeginFrame();
        engine::Input::FeedMouseButton(0, true);
        scene->Tick(kFrame);
    }
};

TEST_F(SlowTimeFixture, AReleaseSlowsTheGameForTwoRealSecondsThenRestoresIt) {
    auto* slow = scene->CreateObject("Slow")->AddComponent<SlowTime>();
    Press();
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "pressing does nothing";
    Frame(true);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), SlowTime::kSlowScale);
    // 0.2 s of game time at a tenth of 1/60 s per frame: 120 frames.
    struct Check {
        int frames;  // since the release
        float scale;
    };
    int done = 0;
    // `done` carries on from row to row, so the rows must be in rising order. Frames 119 and 120
    // pin the boundary: the last slow frame and the first at full speed.
    for (const Check& c : {Check{60, 0.1f}, Check{119, 0.1f}, Check{120, 1}, Check{200, 1}}) {
        while (done < c.frames) {
            Frame();
            ++done;
        }
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.scale) << c.frames << " frames after the release";
    }
    EXPECT_FALSE(slow->Slowing());
}

// The second release comes 100 frames into the first span. Another 100 frames later the first
// span, 120 frames long, would have run out, so time still being slow shows that the span began
// again; 20 more frames then complete the second one.
TEST_F(SlowTimeFixture, AReleaseDuringTheSpanStartsItAnew) {
    scene->CreateObject("Slow")->AddComponent<SlowTime>();
    Press();
    Frame(true);
    for (int i = 0; i < 100; ++i) Frame();
    Press();
    Frame(true);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), SlowTime::kSlowScale) << "100 frames into the second span";
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1);
}

TEST_F(SlowTimeFixture, SwitchedOffMidSpanItLeavesTheGameAtFullSpeed) {
    auto* slow = scene->CreateObject("Slow")->AddComponent<SlowTime>();
    Press();
    Frame(true);
    Frame();
    ASSERT_TRUE(slow->Slowing());
    // No tick runs between the switch-off and the check, so the time scale must be restored by the
    // switch-off itself; an inactive script cannot count on a later frame to do it.
    slow->Object().SetActive(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}

}  // namespace
}  // namespace game::test
