/*
 * Checks the scripts that link level events: timers, buttons, lifts, reaction chains, slot
 * machines, teleports, lights and puzzles. Probes subscribe to a script's event lists and append
 * their labels to one shared log, so a single comparison shows which events were raised, how often
 * and in what order. Tests set the fields first, then tick the scene in small frames and look at
 * the state between ticks, placing checks just before and just after the moment something is due.
 * Rules that need no scene, such as reel stops and daylight, are called directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSettings.h"
#include "game/core/LevelServices.h"
#include "game/enemies/Enemy.h"
#include "game/levelscripts/events/ButtonGimmick.h"
#include "game/levelscripts/events/Clicker.h"
#include "game/levelscripts/events/DaySetter.h"
#include "game/levelscripts/events/Elevator.h"
#include "game/levelscripts/events/GimicEvents.h"
#include "game/levelscripts/events/Teleport.h"
#include "game/levelscripts/events/Timer.h"
#include "game/levelscripts/games/Puzzle.h"
#include "game/levelscripts/games/Slot.h"
#include "game/levelscripts/reactions/ReactionObject.h"
#include "game/player/InputManager.h"
#include "tests/game/levelscripts/ScriptScene.h"

namespace game {
namespace {

/// Writes its label into a shared log each time an event list calls it.
struct Probe : engine::Component {
    // Points at the fixture's log and must be set before the event is raised, since the call
    // writes through it unchecked.
    std::vector<std::string>* log = nullptr;
    std::string label;

    void Listen(engine::EventList& list) {
        // Static because the binding keeps a pointer to it, so it has to outlive every list it is
        // added to. The cast inside is valid because Listen pairs kCall with a Probe and nothing
        // else.
        static const engine::MethodInfo kCall{"Call", engine::MethodArgKind::None,
                                              [](engine::Component& c, const engine::MethodArg&) {
                                                  auto& p = static_cast<Probe&>(c);
                                                  p.log->push_back(p.label);
                                              }};
        // Added at the end of the list, so probes are called in the order in which they were
        // attached.
        list.bindings.push_back(engine::EventBinding{engine::Ref<engine::Component>(this), &kCall, {}});
    }
};

// Adds the shared log and a frame loop to the script scene. Hear creates a separate object for
// each probe, so destroying a test's own object leaves its probe and the log alone.
struct EventFixture : test::ScriptScene {
    /// A probe that logs `label` whenever `list` is raised.
    void Hear(engine::EventList& list, std::string label) {
        // The label is read for the object name here, before it is moved into the probe two lines
        // down; the order matters.
        auto* p = scene->CreateObject("Probe " + label)->AddComponent<Probe>();
        p->log = &log;
        p->label = std::move(label);
        p->Listen(list);
    }
    void Run(float seconds, float dt = 0.02f) {
        // The small slack stops rounding in the summed time from adding a tick: 0.1 s at 0.02
        // gives five ticks, even if five steps sum to a little less than 0.1.
        for (float t = 0; t < seconds - 1e-5f; t += dt) scene->Tick(dt);
    }
    std::vector<std::string> log;
};

// Nobody calls StartTimer here, so the timer has to begin counting on its own.
TEST_F(EventFixture, TimerFiresOnTheFrameItsDurationIsReachedWhateverTheFrameStep) {
    struct Case {
        float dt, duration;
        bool loop;
        int frames;
        int expected;
    };
    // A loop of 0.5 s at 0.02 s a frame fires every 25 frames: four times in 100 frames, three in
    // 99. With a duration of 0.02 and frames of 0.05, two periods fit into a frame, but the event
    // is still raised once per frame, so missed periods are not made up.
    const Case cases[] = {
        {1 / 60.0f, 1, false, 59, 0}, {1 / 60.0f, 1, false, 60, 1},  // the 60th frame of a second
        {0.1f, 1, false, 9, 0},       {0.1f, 1, false, 10, 1},       // ten 0.1f steps sum just under 1
        {0.1f, 1, false, 50, 1},                                     // once without loop
        {0.02f, 0.5f, true, 100, 4},  {0.02f, 0.5f, true, 99, 3},    // every half second
        {0.05f, 0.02f, true, 10, 10},                                // shorter than a frame: once a frame
        {0.02f, 0, false, 1, 1},                                     // no duration: the first frame
    };
    for (const auto& k : cases) {
        log.clear();
        auto* o = Object("Clock");
        auto* timer = o->AddComponent<Timer>();
        timer->duration = k.duration;
        timer->loop = k.loop;
        Hear(timer->onTimerEnd, "end");
        for (int i = 0; i < k.frames; ++i) scene->Tick(k.dt);
        EXPECT_EQ(static_cast<int>(log.size()), k.expected)
            << "dt " << k.dt << " duration " << k.duration << (k.loop ? " loop " : " once ") << k.frames
            << " frames";
        // The clock goes before the next case begins; otherwise it would keep ticking and write
        // into that case's log. The flush carries out the destroy at once.
        engine::Destroy(o);
        scene->FlushDestroys();
    }
}

// Three kinds of watcher follow one enemy: one raises an event, one shows an object and one sets a
// cart moving. Checks run first with the enemy alive, then after its death, then once more after
// the shown object has been hidden by hand.
TEST_F(EventFixture, DeathWatchersActOnceWhenTheirEnemyIsKilled) {
    auto* enemy = Object("Enemy")->AddComponent<Enemy>();
    auto* death = Object("Death")->AddComponent<EnemyDeathEvent>();
    death->enemy = enemy;
    Hear(death->onDeath, "death");
    auto* shown = Object("Shown");
    shown->SetActive(false);
    auto* dead = Object("Dead")->AddComponent<EnemyDeadEvent>();
    dead->enemy = enemy;
    dead->targetObj = shown;
    auto* cartObject = Object("Cart");
    auto* cart = cartObject->AddComponent<GimicEvents>();
    cartObject->AddComponent<engine::BoxCollider>();
    auto* body = cartObject->AddComponent<engine::RigidBody>();
    // Without gravity, the cart's motion comes from the push alone.
    body->SetUseGravity(false);
    auto* car = Object("Car")->AddComponent<EnemyDeadCarEvent>();
    car->enemy = enemy;
    car->gimicEvents = cart;

    Run(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_FALSE(cart->Pushing());
    // The flag is set directly, with no call to Kill, so the watchers must notice the death by
    // reading it.
    enemy->killed = true;
    Run(0.1f);
    EXPECT_EQ(log, std::vector<std::string>({"death"}));
    EXPECT_FALSE(death->Enabled());
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_TRUE(cart->Pushing());
    EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::FreezeRotation) << "it drives off straight";
    EXPECT_GT(body->Velocity().z, 0) << "pushed every physics step";
    // Undoes the watcher's work by hand: a watcher that acted on every frame of death would show
    // the object again during the next run.
    shown->SetActive(false);
    Run(0.1f);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(shown->ActiveSelf()) << "shown once, not kept shown";
}

// The timer is stopped at 0.4 of 0.5 s and left alone for a second. After the new start it must
// stay silent for 0.48 s and fire by 0.52 s; one that resumed from 0.4 would already fire after
// 0.1 s.
TEST_F(EventFixture, TimerStopsAndStartsAgainFromZero) {
    auto* timer = Object("Clock")->AddComponent<Timer>();
    timer->duration = 0.5f;
    timer->loop = true;
    Hear(timer->onTimerEnd, "end");
    Run(0.4f);
    timer->Stop();
    Run(1.0f);
    EXPECT_TRUE(log.empty());
    timer->StartTimer();
    Run(0.48f);
    EXPECT_TRUE(log.empty()) << "counting restarted from zero, not from 0.4";
    Run(0.04f);
    EXPECT_EQ(log.size(), 1u);
}

// The two button types run side by side, and each is pushed twice at once and again after it has
// finished. The ratio button's push lasts 0.1 s, and its event is expected ahead of the plain
// button's two.
TEST_F(EventFixture, ButtonsRaiseTheirEventOnceAfterTheirMoveAndInListOrder) {
    auto* capObject = Object("Cap", {0, 1, 0});
    auto* goal = Object("Goal", {0, 0.8f, 0});
    auto* button = Object("Button")->AddComponent<ButtonGimmick>();
    button->button = capObject;
    button->goal = goal;
    Hear(button->ue, "first");
    Hear(button->ue, "second");

    auto* topObject = Object("Top", {0, 3, 0});
    auto* ratio = Object("RatioButton", {0, 2, 0})->AddComponent<GimiicButtonRatio>();
    ratio->buttonTop = topObject;
    // The top dips by this share of its distance to the button: from 3 towards 2 at 0.5 gives 2.5.
    ratio->ratio = 0.5f;
    ratio->pushDuration = 0.1f;
    Hear(ratio->onPushed, "ratio");

    button->PushButton();
    button->PushButton();
    ratio->OnPushed();
    ratio->OnPushed();
    Run(0.06f);
    EXPECT_TRUE(log.empty()) << "nothing is raised before the moves end";
    // The top comes back up, so its low point can only be seen by sampling every frame. The start
    // value is its resting height.
    float lowest = 3;
    for (int frame = 0; frame < 12; ++frame) {
        scene->Tick(0.02f);
        lowest = std::min(lowest, topObject->GetTransform().Position().y);
    }
    EXPECT_NEAR(lowest, 2.5f, 0.02f) << "the top dips half way to the button";
    EXPECT_EQ(log, std::vector<std::string>({"ratio", "first", "second"}));
    EXPECT_NEAR(capObject->GetTransform().Position().y, 0.8f, 1e-4f);
    EXPECT_NEAR(topObject->GetTransform().Position().y, 3, 1e-3f) << "the top came back up";
    button->PushButton();
    ratio->OnPushed();
    Run(0.5f);
    EXPECT_EQ(log.size(), 3u) << "each button works once";
}

// The ride runs in stages: 3 lamps * 0.5 s = 1.5 s of countdown, then the arrival event, 1 s of
// floor movement and 0.5 s for the doors. The checks fall at 1.5, 1.6, 2.5, 2.7 and 3.3 s, close
// to the stage ends, so changing a period means moving them too.
TEST_F(EventFixture, ElevatorCountsItsLampsDownThenArrivesThenOpens) {
    std::vector<engine::Ref<engine::Renderer>> lamps;
    auto* lift = Object("Lift")->AddComponent<Elevator>();
    lift->changePeriod = 0.5f;
    lift->movePeriod = 1;
    lift->openPeriod = 0.5f;
    lift->lamps = {nullptr, nullptr, nullptr};  // the count down still runs over empty slots
    auto* floor = Object("Floor", {0, 5, 0});
    lift->floor = floor;
    lift->floorTarget = Object("FloorTarget", {0, 0, 0});
    auto* door = Object("Door", {0, 1, 0});
    lift->leftDoor = door;
    lift->leftDoorTarget = Object("DoorOpen", {-2, 1, 0});
    Hear(lift->onReached, "reached");

    auto* buttonObject = Object("Button");
    auto* button = buttonObject->AddComponent<ElevatorButton>();
    button->elevator = lift;
    engine::Collision contact;
    button->OnCollisionEnter(contact);
    // Two contacts and the direct Call below make three requests. Only the first may start a ride;
    // the others must not restart the countdown.
    button->OnCollisionEnter(contact);
    lift->Call();
    std::vector<int> lit;
    for (int frame = 0; frame < 75; ++frame) {  // 1.5 s: three lamps
        scene->Tick(0.02f);
        // Records a lamp only when it changes, so the list stays short and a lamp lit twice or out
        // of order would show.
        if (lit.empty() || lit.back() != lift->LitLamp()) lit.push_back(lift->LitLamp());
    }
    EXPECT_EQ(lit, std::vector<int>({2, 1, 0})) << "from the last lamp to the first, one at a time";
    EXPECT_TRUE(log.empty());
    Run(0.1f);
    EXPECT_EQ(log, std::vector<std::string>({"reached"}));
    Run(0.9f);
    // At 2.5 s the floor is only just finishing, so the door must not have moved yet.
    EXPECT_EQ(door->GetTransform().Position().x, 0) << "the doors wait for the floor";
    Run(0.2f);
    EXPECT_NEAR(floor->GetTransform().Position().y, 0, 1e-3f);
    Run(0.6f);
    EXPECT_NEAR(door->GetTransform().Position().x, -2, 1e-3f);
    EXPECT_EQ(log.size(), 1u) << "three calls, one ride";
}

// The second death starts two reactions at once. One shows its object after 0.3 s; the other moves
// for 0.5 s and then sets off a cascade that waits another 0.3 s, due at about 0.8 s. The checks
// fall at 0.32, 0.52 and 0.86 s after that death.
TEST_F(EventFixture, ReactionCounterSetsOffItsChainAtItsThresholdAndNeverAgain) {
    auto* counter = Object("Counter")->AddComponent<ReactionCounter>();
    counter->threshold = 2;
    auto* shown = Object("Shown");
    shown->SetActive(false);
    auto* activeObject = Object("Show");
    auto* show = activeObject->AddComponent<ReactionActive>();
    show->target = shown;
    auto* prop = Object("Door", {0, 0, 0})->AddComponent<ReactionProp>();
    prop->duration = 0.5f;
    prop->localPosition = {0, 3, 0};
    auto* cascade = Object("Late")->AddComponent<ReactionActive>();
    auto* late = Object("LateTarget");
    late->SetActive(false);
    cascade->target = late;
    cascade->duration = 0.3f;
    prop->cascades = {cascade};
    counter->reactions = {show, prop};

    counter->OnDeath();
    // A full second is longer than the whole chain, so a reaction wrongly started by the first
    // death would have shown by now.
    Run(1);
    EXPECT_FALSE(shown->ActiveSelf()) << "one death of two";
    counter->OnDeath();
    EXPECT_TRUE(show->Reacted());
    EXPECT_FALSE(counter->Enabled());
    Run(0.32f);
    EXPECT_TRUE(shown->ActiveSelf()) << "0.3 s after the reaction";
    EXPECT_FALSE(late->ActiveSelf());
    Run(0.2f);
    EXPECT_NEAR(prop->GetTransform().LocalPosition().y, 3, 1e-3f);
    EXPECT_TRUE(cascade->Reacted()) << "the prop sets off its cascade when its move is done";
    Run(0.34f);
    EXPECT_TRUE(late->ActiveSelf());

    // Later deaths and repeated reactions change nothing.
    shown->SetActive(false);
    // Past the threshold the counter is disabled and ignores further deaths, so the count stays at
    // 2. The reaction called again by hand must not show its object a second time either.
    counter->OnDeath();
    show->Reaction();
    Run(1);
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_EQ(counter->Count(), 2);
}

TEST_F(EventFixture, UnlockersFreeOnlyWhatTheyAreToldTo) {
    using C = engine::RigidbodyConstraints;
    auto* o = Object("Crate");
    o->AddComponent<engine::BoxCollider>();
    auto* body = o->AddComponent<engine::RigidBody>();
    body->SetConstraints(C::FreezeAll);
    auto* unlock = o->AddComponent<ReactionConstraintsUnlocker>();
    // Only y is chosen, so the reaction leaves x, z and the rotation frozen. The change is checked
    // after 0.32 s, not straight after the call.
    unlock->y = true;
    unlock->Reaction();
    Run(0.32f);
    EXPECT_EQ(body->Constraints(), C::FreezePositionX | C::FreezePositionZ | C::FreezeRotation);
    auto* group = Object("Group")->AddComponent<GroupConstraintsObject>();
    // The group is expected to skip the empty slot. It frees the body completely and at once,
    // although its unlocker is set to y alone and has already reacted.
    group->reactionObjects = {unlock, nullptr};
    group->UnlockConstraints();
    EXPECT_EQ(body->Constraints(), C::None);
}

TEST(Slot, ReelsStopOnTheNextWholeFaceAndTheMachineJudgesTheLastAgainstTheSum) {
    struct StopCase {
        float position;
        int count, expected;
    };
    // A reel stops at its position rounded up, modulo the face count: 2.5 of 3 goes to 3, which is
    // face 0, and 7.3 of 6 goes to 8, which is face 2. A position a hair past a face, 1.00001,
    // still counts as that face, and a count of 0 gives 0 instead of dividing by zero.
    const StopCase stops[] = {{0, 3, 0},    {0.2f, 3, 1}, {1.0f, 3, 1}, {1.00001f, 3, 1},
                              {2.5f, 3, 0}, {5.9f, 6, 0}, {7.3f, 6, 2}, {1.5f, 0, 0}};
    for (const auto& k : stops)
        EXPECT_EQ(Slot::NextStop(k.position, k.count), k.expected) << k.position << " of " << k.count;

    struct WinCase {
        std::vector<int> faces;
        bool win;
    };
    // The last face must equal the sum of all faces modulo 3. For {1, 2, 0} that is 3 % 3 = 0, a
    // win; for {2, 2, 2} it is 6 % 3 = 0 against 2, a loss. An empty machine does not win.
    const WinCase wins[] = {{{0, 0, 0}, true},  {{1, 1, 1}, false}, {{2, 2, 2}, false}, {{1, 2, 0}, true},
                            {{2, 0, 1}, false}, {{2, 1, 0}, true},  {{}, false}};
    for (const auto& k : wins)
        EXPECT_EQ(SlotMachine::IsWin(k.faces), k.win) << ::testing::PrintToString(k.faces);
}

// A loss and a win are played on the same machine. Stops are timed in whole faces, so the faces
// that come up are known in advance.
TEST_F(EventFixture, SlotMachineSpinsAgainAfterALossAndPaysOnceOnAWin) {
    auto* machine = Object("Machine")->AddComponent<SlotMachine>();
    Hear(machine->onWin, "win");
    std::vector<Slot*> reels;
    for (int i = 0; i < 2; ++i) {
        auto* s = Object("Reel")->AddComponent<Slot>();
        s->stopCount = 3;
        s->rollSpeed = 10;  // a face every 0.1 s
        // The link goes both ways: the machine stops the reels through its list, and each reel
        // knows the machine it belongs to.
        s->machine = machine;
        machine->slots.push_back(s);
        reels.push_back(s);
    }
    machine->BeginRoll();
    Run(0.1f);  // both one face on
    // Each call stops one more reel, so two calls are needed before the faces are judged.
    machine->StopNext();
    machine->StopNext();
    Run(0.02f);
    // Faces (1, 1): 1 != 2 % 3, a loss: both spin again with the faces forgotten.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(reels[0]->Rolling() && reels[1]->Rolling());
    EXPECT_TRUE(machine->Stops().empty());
    Run(0.2f);  // two faces on: both at face 3, which is face 0
    machine->StopNext();
    machine->StopNext();
    Run(0.04f);
    // After a win the stops are kept, whereas the loss above cleared them for the next spin.
    EXPECT_EQ(machine->Stops(), std::vector<int>({0, 0}));
    EXPECT_EQ(log, std::vector<std::string>({"win"}));
    machine->BeginRoll();
    Run(0.2f);
    EXPECT_FALSE(reels[0]->Rolling()) << "a machine that paid stays still";
    EXPECT_EQ(log.size(), 1u);
}

// Each hop raises the begin event, parks the object at teleportTmp, and after the delay puts it on
// the next point and raises the end event. The hop to the last point also raises the final event,
// after its end event.
TEST_F(EventFixture, TeleportWalksItsPointsThenRaisesTheFinalEventOnceAndStays) {
    auto* o = Object("Ninja", {0, 0, 0});
    auto* t = o->AddComponent<Teleport>();
    t->teleportDelay = 0.1f;
    t->teleportTmp = Object("Away", {0, -30, 0});
    t->teleportPoints = {Object("A", {1, 0, 0}), Object("B", {2, 0, 0})};
    auto* blocker = Object("Blocker");
    t->blocker = blocker;
    Hear(t->onBeginTeleport, "begin");
    Hear(t->onEndTeleport, "end");
    Hear(t->onFinalTeleport, "final");

    t->TeleportNext();
    t->TeleportNext();  // already on its way: ignored
    scene->Tick(0.02f);
    EXPECT_EQ(o->GetTransform().Position().y, -30) << "waiting off stage";
    // Together with the tick above this makes 0.14 s, past the delay of 0.1 s.
    Run(0.12f);
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(1, 0, 0));
    // The blocker lands 2 further along z than the point the object went to.
    EXPECT_EQ(blocker->GetTransform().Position(), glm::vec3(1, 0, 2));
    t->TeleportNext();
    Run(0.14f);
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(log, std::vector<std::string>({"begin", "end", "begin", "end", "final"}));
    EXPECT_FALSE(t->isAimTrigger);
    // No points are left, so the call must neither raise an event nor send the object off stage
    // again.
    t->TeleportNext();
    Run(0.2f);
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(o->GetTransform().Position(), glm::vec3(2, 0, 0));

    // A dead enemy stays where it fell.
    auto* ninja = Object("Enemy", {5, 0, 0});
    auto* enemy = ninja->AddComponent<Enemy>();
    auto* hop = ninja->AddComponent<Teleport>();
    hop->teleportPoints = {Object("C", {9, 0, 0})};
    enemy->killed = true;
    hop->TeleportNext();
    Run(0.1f);
    EXPECT_EQ(ninja->GetTransform().Position(), glm::vec3(5, 0, 0));
}

// The count of 3 is used up by the third hit, which moves the parent by moveZ from 5 to 7. A
// fourth hit must not move it again, which would take it to 9.
TEST_F(EventFixture, ClickerGivesWayOnItsLastCountOnly) {
    auto* gate = Object("Gate", {0, 0, 5});
    auto* part = scene->CreateObject("Bars", &gate->GetTransform());
    part->GetTransform().SetLocalPosition({0, 0, 0});
    auto* clicker = part->AddComponent<Clicker>();
    clicker->initialCount = 3;
    clicker->moveZ = 2;
    clicker->moveDuration = 0.1f;
    scene->Tick(0.02f);
    engine::Collision contact;
    for (int hit = 1; hit <= 2; ++hit) {
        clicker->OnCollisionEnter(contact);
        // Twice the move's duration, so a move started too early would be finished and visible.
        Run(0.2f);
        EXPECT_EQ(gate->GetTransform().Position().z, 5) << "hit " << hit;
    }
    clicker->OnCollisionEnter(contact);
    Run(0.2f);
    EXPECT_NEAR(gate->GetTransform().Position().z, 7, 1e-4f) << "its parent, not itself, moves";
    clicker->OnCollisionEnter(contact);
    Run(0.2f);
    EXPECT_NEAR(gate->GetTransform().Position().z, 7, 1e-4f);
}

// Ambient light is held in static settings that outlive a scene, so a level that ends while dimmed
// would pass its darkness on. The switcher therefore has to put back what it found, both on SetOn
// and when its scene is destroyed.
TEST_F(EventFixture, LightsLeftOffComeBackWhenTheLevelGoes) {
    const glm::vec4 ambient(0.5f, 0.5f, 0.5f, 1);
    engine::RenderSettings::SetAmbientLight(ambient);
    // The switcher gets no reference to this light; it has to find the object by its name.
    auto* sun = Object("Directional Light");
    auto* switcherObject = Object("Switch");
    auto* switcher = switcherObject->AddComponent<LightSwitcher>();
    switcher->night = true;
    scene->Tick(0.02f);
    EXPECT_FALSE(sun->ActiveSelf());
    EXPECT_LT(engine::RenderSettings::AmbientLight().r, ambient.r);
    switcher->SetOff();  // twice off must not save the dimmed light as the one to restore
    switcher->SetOn();
    EXPECT_TRUE(sun->ActiveSelf());
    EXPECT_EQ(engine::RenderSettings::AmbientLight(), ambient);
    switcher->SetOff();
    // Destroys the whole scene while the light is off. Nothing that belongs to the scene may be
    // used after this.
    scene.reset();
    EXPECT_EQ(engine::RenderSettings::AmbientLight(), ambient) << "the next level must not start dark";
    // Clears the static settings, so the tests that follow do not inherit this ambient light.
    engine::RenderSettings::Reset();
}

/// A level that offers only its pointer.
struct PointerLevel : LevelServices {
    // The one service with something behind it. The others do nothing or return null or false, so
    // the puzzle has to manage without them.
    engine::Ref<InputManager> input;
    void HitStop(float) override {}
    EffectManager* Effect() const override { return nullptr; }
    InputManager* Input() const override { return input.Get(); }
    void ShakeCamera() override {}
    void HideFingerHint() override {}
    bool Showcase() const override { return false; }
    EnemyParent* Enemies() const override { return nullptr; }
    void IncrementKillCount() override {}
    void Complete() override {}
};

TEST_F(EventFixture, PuzzleHoldsThePointerWhileItsLastPieceSlidesHomeAndGivesBackOnlyWhatItTook) {
    struct Case {
        // Whether the pointer is on before the puzzle starts, and whether it must be on once the
        // puzzle is done. The off case tells handing back the earlier state from simply switching
        // on.
        bool pointerOnAtStart;
        bool pointerOnAfter;
    };
    // The hand list may have switched the pointer off already: the puzzle must not switch it on.
    const Case cases[] = {{true, true}, {false, false}};
    for (const auto& k : cases) {
        log.clear();
        // The level sits on the root and everything else hangs below it. The puzzle gets no direct
        // reference to the level.
        auto* root = Object("Level");
        auto* lvl = root->AddComponent<PointerLevel>();
        lvl->input = scene->CreateObject("Input", &root->GetTransform())->AddComponent<InputManager>();
        lvl->input->inputEnabled = k.pointerOnAtStart;
        auto* piece = scene->CreateObject("Piece", &root->GetTransform());
        auto* home = scene->CreateObject("Home", &root->GetTransform());
        home->GetTransform().SetPosition({1, 2, 0});
        auto* puzzle = scene->CreateObject("Puzzle", &root->GetTransform())->AddComponent<Puzzle>();
        puzzle->lastPiece = piece;
        puzzle->lastPieceTarget = home;
        puzzle->duration = 0.5f;
        Hear(puzzle->onPuzzleComplete, "done");
        // The puzzle starts by itself on its first tick, so the pointer has to be off after one
        // frame.
        scene->Tick(0.02f);
        EXPECT_FALSE(lvl->input->inputEnabled) << "no punching while the piece slides";
        Run(0.4f);
        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(lvl->input->inputEnabled);
        // The slide lasts 0.5 s. The check before this run is at 0.42 s, still on the way, and the
        // one after it at 0.56 s, when the piece is home.
        Run(0.14f);
        EXPECT_EQ(log, std::vector<std::string>({"done"}));
        EXPECT_NEAR(glm::distance(piece->GetTransform().Position(), glm::vec3(1, 2, 0)), 0, 1e-4f);
        EXPECT_EQ(lvl->input->inputEnabled, k.pointerOnAfter)
            << "pointer on at start: " << k.pointerOnAtStart;
        // Removes the whole level with its pointer and puzzle, so the second case starts with its
        // own and nothing is left to write into its log.
        engine::Destroy(root);
        scene->FlushDestroys();
    }
}

// LookOf works out a colour and an intensity from the time of day, a warm colour and a base
// intensity, with no scene involved. Apart from the two warm colours, the test fixes only the
// order, noon brightest, then morning, evening and night, so the exact values can be tuned freely.
TEST(DaySetter, EachTimeOfDayHasItsOwnLightAndMorningAndEveningAreWarm) {
    const glm::vec4 warm(1, 0.8f, 0.6f, 1);
    using T = DaySetter::Time;
    auto morning = DaySetter::LookOf(T::Morning, warm, 1);
    auto noon = DaySetter::LookOf(T::Noon, warm, 1);
    auto evening = DaySetter::LookOf(T::Evening, warm, 1);
    auto night = DaySetter::LookOf(T::Night, warm, 1);
    EXPECT_EQ(morning.color, warm);
    EXPECT_EQ(evening.color, warm);
    EXPECT_GT(noon.intensity, morning.intensity);
    EXPECT_GT(morning.intensity, evening.intensity);
    EXPECT_GT(evening.intensity, night.intensity);
    EXPECT_GT(night.color.b, night.color.r) << "night is blue";
}

}  // namespace
}  // namespace game
