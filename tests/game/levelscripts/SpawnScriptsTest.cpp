/*
 * Checks the level scripts that place, reveal, break and recolour things in a level. Formulas such
 * as row and spiral positions are called directly against tables of hand-worked values, while the
 * scene tests run on SpawnFixture. A scene test builds its objects, fills the script's fields,
 * often while its object is still inactive, then advances time with PhysicsSteps and reads the
 * resulting state. Several tests call a contact handler themselves, but the balloon and the fire
 * pit get their contacts from the physics. Step counts stand for time at 0.02 s a step (70 steps
 * are 1.4 s), so another step length would shift the expected moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "game/core/RigidbodyEvent.h"
#include "game/enemies/CollisionEventHandlersBroadcast.h"
#include "game/gimmicks/explosions/Explosive.h"
#include "game/levelscripts/effects/EnemyTints.h"
#include "game/levelscripts/effects/SearchLights.h"
#include "game/levelscripts/spawning/RowSpawners.h"
#include "game/levelscripts/spawning/RubberCups.h"
#include "game/levelscripts/spawning/Shatterers.h"
#include "game/player/Hand.h"
#include "game/player/Player.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace game::test {
namespace {

/// A template holding one enemy (body, capsule and a part), as level templates nest Templates/Enemy.
std::shared_ptr<const engine::Template> EnemyTemplate() {
    // The ragdoll references find their collider and body by the child's name, so "Part" must stay
    // the same in the references and in the children list.
    auto t = std::make_shared<engine::Template>();
    t->path = "Tests/SpawnedEnemy";
    *t->root = nlohmann::json::parse(R"({"name": "Spawned", "components": [
        {"type": "RigidBody", "constraints": "FreezeRotation"},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": "Enemy", "collider": {"ref": "", "component": "CapsuleCollider"},
         "rigidBody": {"ref": "", "component": "RigidBody"},
         "ragdollParts": [{"ref": "Part", "component": "BoxCollider"}],
         "ragdollRigidbodies": [{"ref": "Part", "component": "RigidBody"}]}],
      "children": [{"name": "Part", "position": [0, 1, 0], "components": [
        {"type": "RigidBody", "constraints": "FreezeAll"}, {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]}]})");
    // Each call builds a new template, and the pointer to const keeps whoever holds it from
    // editing the template through it.
    return t;
}

TEST(SpawnPlacement, RowsAndSpiralsPutEveryCopyWhereTheFieldsSay) {
    // A row: spawner position + initPos + i steps along x.
    const glm::vec3 o(1, 2, 3), init(0.5f, 0, -1);
    // With these numbers copy 0 stands at (1.5, 2, 2) and copy 3 at (6, 2, 2). Skipping index 2
    // still shows that the distance grows with the index itself.
    for (int i : {0, 1, 3})
        EXPECT_NEAR(glm::distance(TemplateRowSpawner::RowPosition(o, init, 1.5f, i),
                                  o + init + glm::vec3(1.5f * static_cast<float>(i), 0, 0)),
                    0, 1e-5f)
            << i;

    // The spiral: radius grows per clone; repeat² × π × i / count turns (two full turns for repeat 2).
    struct Case {
        int i, count;
        float radius, tornado, repeat, fix;
        glm::vec3 expected;
    };
    const float pi = std::numbers::pi_v<float>;
    // The angle turns from +x towards +z: row four gives 4π × 1 / 8 = π/2 and so lands on (0, 0,
    // 1). The tornado amount is added once per index, which is why clone 2 sits at 2 + 2 × 0.5 =
    // 3.
    const Case cases[] = {
        {0, 4, 2, 0.5f, 2, 0, {2, 0, 0}},
        {1, 4, 2, 0.5f, 2, 0, {-2.5f, 0, 0}},  // 4π/4 = half a turn, radius 2 + 0.5
        {2, 4, 2, 0.5f, 2, 0, {3, 0, 0}},      // a full turn
        {1, 8, 1, 0, 2, 0, {0, 0, 1}},         // a quarter turn
        {0, 4, 1, 0, 2, pi / 2, {0, 0, 1}},    // the fixed offset turns every clone
        {0, 0, 1, 0, 2, 0, {1, 0, 0}},         // no clones: no division by zero
    };
    for (const Case& c : cases) {
        // The tolerance absorbs the rounding of sines and cosines at multiples of a float π, which
        // do not come out as exact zeros.
        glm::vec3 p = ShadowCloneJutsu::SpiralOffset(c.i, c.count, c.radius, c.tornado, c.repeat, c.fix);
        EXPECT_NEAR(glm::distance(p, c.expected), 0, 1e-4f) << "clone " << c.i << " of " << c.count;
    }
}

TEST(SpawnPlacement, RingTemplatesPickTheThirdPastTenAndOnEveryFifth) {
    // Indices count from 0, so i = 4 and i = 9 are the fifth and tenth rings and give template 2
    // whether random is 0 or 1. Ring 10 with random 0 still gives 0. The result is held to the
    // last template there is, and an empty list gives -1, which a caller must not use as an index.
    struct Case {
        int i, count, random, expected;
    } cases[] = {{0, 3, 1, 1},  {4, 3, 0, 2},  {9, 3, 1, 2},
                 {10, 3, 0, 0}, {11, 3, 1, 2}, {4, 2, 0, 1},  // no third template: the last one
                 {3, 1, 0, 0},  {2, 0, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Rings::TemplateIndex(c.i, c.count, c.random), c.expected)
            << "ring " << c.i << " of " << c.count;
}

// Builds on the enemy fixture and registers the game's types in the constructor, so registration
// is done before a test body creates or spawns a component.
struct SpawnFixture : EnemyFixture {
    SpawnFixture() { RegisterGameTypes(); }
    // Reads `scene` at the moment of the call, so after a test has swapped the scene the new
    // objects land in the new one. The scene owns the object; the returned pointer is only good
    // while that scene lives.
    engine::SceneObject* Object(const char* name, glm::vec3 at = glm::vec3(0)) {
        auto* o = scene->CreateObject(name);
        o->GetTransform().SetPosition(at);
        return o;
    }
};

TEST_F(SpawnFixture, RowSpawnerCopiesStayInTheirRowAndJoinTheGroup) {
    Start();
    auto* o = Object("Row", {2, 0, 5});
    // Inactive while the fields are filled in, so the spawner first wakes with its template, count
    // and spacing in place.
    o->SetActive(false);
    o->GetTransform().SetParent(&level->GetTransform());
    auto* row = o->AddComponent<TemplateRowSpawner>();
    row->template_ = EnemyTemplate();
    row->number = 3;
    row->interval = 1.5f;
    row->initPos = {0, 0, 1};
    // Degrees about each axis: half a turn about y makes a copy look along -z, which the forward
    // check below relies on.
    row->initQuaternion = {0, 180, 0};
    row->scale = {1, 1, 1};
    o->SetActive(true);
    PhysicsSteps();
    ASSERT_EQ(o->Children().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto& t = o->Children()[static_cast<size_t>(i)]->GetTransform();
        // Spawner (2, 0, 5) plus initPos (0, 0, 1) plus i × 1.5 along x gives (2, 0, 6), (3.5, 0,
        // 6) and (5, 0, 6).
        EXPECT_NEAR(glm::distance(t.Position(), glm::vec3(2 + 1.5f * static_cast<float>(i), 0, 6)), 0, 1e-3f)
            << i;
        // The dot product of two unit vectors reaches 1 only when they point the same way, so this
        // fixes the facing without comparing quaternions.
        EXPECT_NEAR(glm::dot(t.Forward(), glm::vec3(0, 0, -1)), 1, 1e-4f) << i;
    }
    // An exact count also catches a copy that joined twice.
    ASSERT_EQ(group->enemies.size(), 3u);
    for (auto& e : group->enemies) EXPECT_TRUE(e && e->Initialized());
}

TEST_F(SpawnFixture, ClonesStayHiddenUntilTheirTurnThenStandOnTheSpiral) {
    auto* origin = Object("Origin", {0, 0, 8});
    std::vector<engine::SceneObject*> clones;
    auto* jutsuObject = Object("Jutsu");
    // The clones must be listed before the script wakes, because waking is what hides them.
    jutsuObject->SetActive(false);
    auto* jutsu = jutsuObject->AddComponent<ShadowCloneJutsu>();
    for (int i = 0; i < 3; ++i) {
        clones.push_back(Object("Clone"));
        jutsu->clones.emplace_back(clones.back());
    }
    jutsu->origin = origin;
    jutsu->cloneIntervalTime = 0.1f;
    jutsu->radius = 1;
    jutsu->tornadoAmount = 0.5f;
    jutsuObject->SetActive(true);
    // No step has run since the activation, so the hiding has to happen within SetActive itself.
    for (auto* c : clones) EXPECT_FALSE(c->ActiveSelf()) << "hidden at creation";
    // Clone i shows (i + 1) × 0.1 s after start: count the clones out at a few moments.
    struct Moment {
        // At 0.02 s a step these are 0.08, 0.16, 0.26 and 0.36 s. Each lies well away from a
        // multiple of 0.1 s, so a one-step difference in timing does not change the count.
        int steps, shown;
    } moments[] = {{4, 0}, {8, 1}, {13, 2}, {18, 3}};
    int done = 0;
    for (const Moment& m : moments) {
        // The table holds totals since the start, so only the difference is run: 4, 4, 5 and 5
        // steps.
        PhysicsSteps(m.steps - done);
        done = m.steps;
        int shown = 0;
        for (auto* c : clones) shown += c->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, m.shown) << "after " << m.steps << " steps";
    }
    for (int i = 0; i < 3; ++i) {
        // Radius, tornado amount and count repeat the values set above, while repeat and fixAmount
        // are read from the script, so the test holds for whatever defaults those two have.
        glm::vec3 expected = origin->GetTransform().Position() +
                             ShadowCloneJutsu::SpiralOffset(i, 3, 1, 0.5f, jutsu->repeat, jutsu->fixAmount);
        EXPECT_NEAR(glm::distance(clones[static_cast<size_t>(i)]->GetTransform().Position(), expected), 0,
                    1e-4f);
    }
}

TEST_F(SpawnFixture, BalloonShowsItsEnemiesOnceAtTheFirstContact) {
    auto* hiddenObject = Object("Hidden", {0, 0.5f, 0});
    auto* hidden = hiddenObject->AddComponent<engine::RigidBody>();
    // Without gravity the body's vertical speed comes from the push alone, which makes the speed
    // checks below meaningful.
    hidden->SetUseGravity(false);
    hiddenObject->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* balloonObject = Object("Balloon", {5, 3, 0});
    balloonObject->AddComponent<engine::RigidBody>();
    balloonObject->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    auto* balloon = balloonObject->AddComponent<BalloonBehavior>();
    balloon->enemyBodies = {hidden};
    balloon->power = {0, 2, 0};
    Start();  // the ground it falls on
    PhysicsSteps();
    EXPECT_FALSE(hiddenObject->ActiveSelf());
    // Stops at the first contact, so the speed is read soon after the push. The limit of 100
    // rounds turns a balloon that never lands into a failure instead of an endless loop.
    for (int i = 0; i < 100 && !balloon->Appeared(); ++i) PhysicsSteps();
    ASSERT_TRUE(balloon->Appeared()) << "the balloon never landed";
    EXPECT_TRUE(hiddenObject->ActiveSelf());
    PhysicsSteps(2);
    float speed = hidden->Velocity().y;
    EXPECT_NEAR(speed, 2, 0.1f) << "one impulse of `power` on a 1 kg body";
    // Bouncing on: no second push (the shown body floats without gravity).
    for (int i = 0; i < 20; ++i) PhysicsSteps();
    // A second impulse of the same size would bring the speed to about 4, far outside this margin.
    EXPECT_NEAR(hidden->Velocity().y, speed, 0.05f);
}

TEST_F(SpawnFixture, IceBreaksOnceForTheHandLayerOrADeadEnemy) {
    // The second and third cases use layer 0 as a layer that is not the hand's, so they depend on
    // HAND_LAYER_ID being something other than 0.
    struct Case {
        const char* what;
        int layer;
        bool killEnemy, breaks;
    } cases[] = {{"hand enters", IceController::HAND_LAYER_ID, false, true},
                 {"another layer enters", 0, false, false},
                 {"its enemy dies", 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene per case keeps earlier ice and enemies from acting on this one. It
        // destroys the previous scene's objects, so pointers to them must not be carried from one
        // round to the next.
        scene = std::make_unique<engine::Scene>("Ice");
        Enemy* enemy = scene->CreateObject("Frozen")->AddComponent<Enemy>();
        auto* iceObject = Object("Ice", {0, 1, 0});
        iceObject->AddComponent<engine::BoxCollider>()->SetTrigger(true);
        auto* relay = iceObject->AddComponent<CollisionEventHandlersBroadcast>();
        auto* controllerObject = Object("Control");
        // The controller wakes only once its ice, relay and enemies are assigned, so it can hook
        // itself to the relay.
        controllerObject->SetActive(false);
        auto* ice = controllerObject->AddComponent<IceController>();
        ice->ice = iceObject;
        ice->collisionEventHandlersBroadcast = relay;
        ice->enemies = {enemy};
        controllerObject->SetActive(true);

        auto* visitor = Object("Visitor", {0, 1, 0});
        visitor->SetLayer(c.layer);
        auto* visitorCollider = visitor->AddComponent<engine::SphereCollider>();
        relay->OnTriggerEnter(*visitorCollider);
        // Only the flag is set, with no hit or event, so the controller has to find out about the
        // death by looking at its enemies during the steps that follow.
        if (c.killEnemy) enemy->killed = true;
        PhysicsSteps();
        EXPECT_EQ(ice->Broken(), c.breaks);
        // The ice shows no mesh, so the shatter service leaves it; a second cause must not act again.
        relay->OnTriggerEnter(*visitorCollider);
        EXPECT_EQ(ice->Broken(), c.breaks);
    }
}

TEST_F(SpawnFixture, WindowPiecesWaitHiddenAndFlyOutOnceAtTheHandsTouch) {
    auto* root = Object("Fractures", {0, 1, 5});
    std::vector<engine::RigidBody*> bodies;
    for (int i = 0; i < 3; ++i) {
        auto* piece = scene->CreateObject("Piece", &root->GetTransform());
        // The pieces sit at x = -1, 0 and 1 around the root, so they start apart from each other.
        piece->GetTransform().SetLocalPosition({static_cast<float>(i) - 1, 0, 0});
        bodies.push_back(piece->AddComponent<engine::RigidBody>());
        piece->AddComponent<engine::BoxCollider>();
    }
    auto* intact = Object("Intact", {0, 1, 5});
    auto* wallObject = Object("Wall");
    wallObject->SetActive(false);
    auto* wall = wallObject->AddComponent<WindowWallController>();
    wall->_fractureRoots = {root};
    wall->_intactObjects = {intact};
    wallObject->SetActive(true);
    EXPECT_FALSE(root->ActiveSelf());
    // Kinematic bodies with disabled colliders neither fall nor touch anything while they wait.
    // The components stay reachable although their root is inactive.
    for (auto* b : bodies) {
        EXPECT_TRUE(b->IsKinematic());
        EXPECT_FALSE(b->GetComponent<engine::BoxCollider>()->Enabled());
    }
    wall->BreakWall();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_FALSE(intact->ActiveSelf());
    PhysicsSteps(2);
    std::vector<glm::vec3> first;
    for (auto* b : bodies) {
        EXPECT_FALSE(b->IsKinematic());
        // As triggers the flying pieces report overlaps but do not push against other bodies or
        // each other.
        EXPECT_TRUE(b->GetComponent<engine::BoxCollider>()->IsTrigger());
        EXPECT_GT(glm::length(b->Velocity()), 1.0f) << "pushed out";
        first.push_back(b->Velocity());
    }
    wall->BreakWall();  // a second touch adds nothing
    PhysicsSteps();
    // Gravity adds roughly 0.2 m/s in a step of 0.02 s, so the margin leaves room for falling
    // while still catching a strong second push.
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_LT(glm::length(bodies[i]->Velocity() - first[i]), 1.0f) << "only gravity since";
}

TEST_F(SpawnFixture, GlassShattersForTheHandOnlyAndSplashesFollowWhatFellIn) {
    // The text is both the trace label and the switch for how the toucher is set up below, so
    // rewording an entry means changing the matching comparison too.
    struct Case {
        const char* toucher;
        bool shatters;
    } cases[] = {{"tagged Player", true}, {"below the Hand", true}, {"an enemy part", false}};
    auto* handRoot = Object("HandRoot");
    handRoot->AddComponent<Hand>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toucher);
        auto* glass = Object("Glass");
        auto* r = glass->AddComponent<engine::MeshRenderer>();
        // The pane needs geometry to be cut into shards; an object without a mesh is left alone by
        // the shatter service.
        r->mesh = engine::Mesh::Box();
        auto* pane = glass->AddComponent<Break>();
        engine::SceneObject* toucher = Object("Toucher");
        // Converting to std::string compares the characters; comparing the two char pointers
        // directly would compare addresses.
        if (std::string(c.toucher) == "tagged Player") toucher->SetTag("Player");
        if (std::string(c.toucher) == "below the Hand")
            toucher->GetTransform().SetParent(&handRoot->GetTransform());
        // The contact is made by hand with only the touching object filled in, so the pane has to
        // decide from that object's tag and ancestors.
        engine::Collision hit;
        hit.gameObject = toucher;
        pane->OnCollisionEnter(hit);
        EXPECT_EQ(!glass->ActiveSelf(), c.shatters);
    }

    auto* pool = Object("Pool");
    auto* fountain = pool->AddComponent<Fountain>();
    auto splash = std::make_shared<engine::Template>();
    splash->path = "Tests/Splash";
    *splash->root = {{"name", "Splash"}};
    fountain->particle = splash;
    auto* diver = Object("Diver", {1, 2, 3});
    auto* diverCollider = diver->AddComponent<engine::SphereCollider>();
    // The pool has no collider and no steps run here, so these two direct calls are the only
    // entries. Each splash becomes a child of the diver, which is how it follows the body.
    fountain->OnTriggerEnter(*diverCollider);
    fountain->OnTriggerEnter(*diverCollider);
    ASSERT_EQ(diver->Children().size(), 2u) << "one splash per entry";
    EXPECT_NEAR(glm::distance(diver->Children()[0]->GetTransform().Position(), glm::vec3(1, 2, 3)), 0, 1e-5f);
}

TEST_F(SpawnFixture, FirePitDetonatesAnExplosiveThatStaysInsideOnce) {
    Start();
    auto* pit = Object("Pit", {0, 0.5f, 0});
    pit->AddComponent<engine::BoxCollider>()->SetTrigger(true);
    // The pit reaches from y = 0 to y = 1 and 1 unit to each side, so the barrel of radius 0.3
    // centred at y = 0.4 lies inside it from the first step.
    pit->GetComponent<engine::BoxCollider>()->SetSize({2, 1, 2});
    pit->AddComponent<FireTrigger1>();
    auto* barrel = scene->CreateObject("Barrel", &level->GetTransform());
    barrel->GetTransform().SetPosition({0, 0.4f, 0});
    barrel->AddComponent<engine::RigidBody>();
    barrel->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* blast = scene->CreateObject("Blast", &barrel->GetTransform());
    // The blast starts as a hidden child of the barrel, so both its showing and its move up to the
    // level can be seen afterwards.
    blast->SetActive(false);
    auto* explosive = barrel->AddComponent<Explosive>();
    explosive->explosion = blast;
    for (int i = 0; i < 5; ++i) PhysicsSteps();
    EXPECT_TRUE(blast->ActiveSelf());
    EXPECT_EQ(blast->GetTransform().Parent(), &level->GetTransform()) << "the blast outlives the barrel";
    // Looks the component up again instead of using `explosive`, which no longer points to a live
    // component after the detonation.
    EXPECT_EQ(barrel->GetComponent<Explosive>(), nullptr) << "it detonates once and gives up the component";
}

TEST_F(SpawnFixture, SupplySendsAnotherCopyForEveryTouchOfTheHandAfterItsDelay) {
    Start();
    auto* hand = Object("Hand")->AddComponent<Hand>();
    // The toucher is a child without a Hand of its own, so the supply must search upwards through
    // the parents to recognise it.
    auto* fist = scene->CreateObject("Fist", &hand->GetTransform());
    auto* stranger = Object("Stranger");
    auto* supplyObject = scene->CreateObject("Supply", &level->GetTransform());
    auto* supply = supplyObject->AddComponent<qe_13>();
    auto tmpl = std::make_shared<engine::Template>();
    tmpl->path = "Tests/Copy";
    *tmpl->root = {{"name", "Copy"}};
    supply->template_ = tmpl;
    PhysicsSteps();
    // The first copy arrives without a touch; the touches below need it to exist.
    ASSERT_EQ(supply->SpawnCount(), 1);
    // Picks a copy by its place among the supply's children, so `copy` must be below the number
    // spawned so far. The template contains only a name, so the RigidbodyEvent used here is one
    // the supply adds to each copy.
    auto touch = [&](engine::SceneObject* by, size_t copy) {
        engine::Collision c;
        c.gameObject = by;
        supplyObject->Children()[copy]->GetComponent<RigidbodyEvent>()->onCollisionEnter(c);
    };
    touch(stranger, 0);
    // 100 steps are 2 s, longer than the 1.5 s delay, so a copy ordered by the stranger would have
    // shown by now.
    PhysicsSteps(100);
    EXPECT_EQ(supply->SpawnCount(), 1) << "only the hand's touch counts";
    touch(fist, 0);
    PhysicsSteps(70);  // 1.4 s
    EXPECT_EQ(supply->SpawnCount(), 1) << "not before 1.5 s";
    PhysicsSteps(10);
    EXPECT_EQ(supply->SpawnCount(), 2);
    // Two touches at the same moment must both count: 2 copies become 4 after one delay. A shared
    // timer that restarted or merged touches would give 3.
    touch(fist, 0);  // the same copy again
    touch(fist, 1);
    PhysicsSteps(80);
    EXPECT_EQ(supply->SpawnCount(), 4) << "each touch, of any copy, sends one";
}

TEST_F(SpawnFixture, CupSticksToTheFirstThingThatIsNotGroundPlayerOrCupAndAnEnemyByItsNearestPart) {
    Start();
    Enemy* enemy = MakeEnemy("Target", {0, 0, 3}, {{0, 0.5f, 0}, {0, 1.5f, 0}});
    auto* player = Object("Player")->AddComponent<Player>();
    auto* managerObject = scene->CreateObject("Manager", &player->GetTransform());
    auto* manager = managerObject->AddComponent<qe_6_RubberCupManager>();
    auto* otherCup = Object("OtherCup")->AddComponent<qe_6_RubberCup>();
    auto* wall = Object("Wall", {5, 0, 0});
    auto* ground = Object("Ground");
    // Makes a cup below the manager, and so below the player, and records it as the held one in
    // place of the previous cup. Both links are needed for the check that sticking empties the
    // hand.
    auto makeCup = [&](glm::vec3 at) {
        auto* o = scene->CreateObject("Cup", &managerObject->GetTransform());
        o->GetTransform().SetPosition(at);
        auto* cup = o->AddComponent<qe_6_RubberCup>();
        cup->manager = manager;
        manager->heldCup = cup;
        return cup;
    };
    // Reuses a collider the object already has, such as one on an enemy part, and adds a sphere
    // only where there is none.
    auto collider = [](engine::SceneObject* o) -> engine::Collider& {
        if (auto* c = o->GetComponent<engine::Collider>()) return *c;
        return *o->AddComponent<engine::SphereCollider>();
    };

    // At height 1.4 the cup is 0.1 from the second part at 1.5 and 0.9 from the first at 0.5. The
    // touch below comes from the first part, so the cup must measure distances and not simply
    // stick to what it touched.
    qe_6_RubberCup* cup = makeCup({0, 1.4f, 3});
    // Ground and Wall are both bare objects that differ in name and place, yet only the wall holds
    // a cup.
    for (engine::SceneObject* ignored : {ground, &player->Object(), &otherCup->Object()}) {
        cup->Touch(collider(ignored));
        EXPECT_FALSE(cup->Stuck()) << ignored->Name();
    }
    cup->Touch(collider(&enemy->ragdollRigidbodies[0]->Object()));
    EXPECT_FALSE(cup->Stuck()) << "an enemy waits for the frame's updates";
    cup->Touch(collider(wall));  // a later touch in the same step does not win over the enemy
    PhysicsSteps();
    ASSERT_TRUE(cup->Stuck());
    EXPECT_EQ(cup->GetTransform().Parent(), &enemy->ragdollRigidbodies[1]->GetTransform())
        << "the nearer part";
    EXPECT_EQ(manager->heldCup.Get(), nullptr) << "the manager knows the fist is free";

    qe_6_RubberCup* second = makeCup({5, 0, 0});
    // Anything other than an enemy holds the cup at once, so no step is needed before the check.
    second->Touch(collider(wall));
    EXPECT_TRUE(second->Stuck());
    EXPECT_EQ(second->GetTransform().Parent(), &wall->GetTransform());
    second->Touch(collider(&enemy->Object()));
    EXPECT_EQ(second->GetTransform().Parent(), &wall->GetTransform()) << "stuck for good";
}

TEST(EnemyLooks, RatioFallsFromTheHeadToBelowTheFeetOverTenSeconds) {
    // The ratio is -2 + 3.5 × remaining / 10, with remaining held between 0 and 10: 5 s left gives
    // -2 + 1.75 = -0.25. More than 10 s stays at 1.5, and negative time stays at -2.
    struct Case {
        float remaining, ratio;
    } cases[] = {{10, 1.5f}, {20, 1.5f}, {5, -0.25f}, {0, -2}, {-3, -2}};
    for (const Case& c : cases)
        EXPECT_NEAR(Vend016Controller::Ratio(c.remaining), c.ratio, 1e-5f) << c.remaining;
    // The look is on during even whole seconds and off during odd ones: 5.5 lies in second 5, so
    // it is off. The samples sit just beside the changes to avoid depending on rounding at the
    // exact second.
    struct Look {
        float elapsed;
        bool on;
    } looks[] = {{0, true}, {0.99f, true}, {1.01f, false}, {1.99f, false}, {2.01f, true}, {5.5f, false}};
    for (const Look& l : looks) EXPECT_EQ(Vend016Controller::LookAt(l.elapsed), l.on) << l.elapsed;
}

TEST(EnemyLooks, ScreenColourCyclesThroughTheHuesAndKeepsItsAlpha) {
    // Hue runs from 0 to 1 around the circle and wraps, so 1.25 equals 0.25, halfway between
    // yellow and green. With saturation 0 the hue does not matter and each channel equals the
    // value.
    struct Case {
        float h, s, v;
        glm::vec3 rgb;
    } cases[] = {{0, 1, 1, {1, 0, 0}},
                 {1.0f / 3, 1, 1, {0, 1, 0}},
                 {2.0f / 3, 1, 1, {0, 0, 1}},
                 {0.5f, 1, 0.5f, {0, 0.5f, 0.5f}},
                 {0.3f, 0, 0.7f, {0.7f, 0.7f, 0.7f}},
                 {1.25f, 1, 1, {0.5f, 1, 0}}};
    for (const Case& c : cases)
        EXPECT_NEAR(glm::distance(MatrixEffectVisualManager::HsvToRgb(c.h, c.s, c.v), c.rgb), 0, 1e-4f)
            << c.h;

    // Created on its own, without a scene object, because ColorAt needs only the fields and the
    // time passed in.
    MatrixEffectVisualManager m;
    m.screenColor = {0.2f, 0.3f, 0.4f, 0.5f};
    EXPECT_EQ(m.ColorAt(3), m.screenColor) << "fixed colour without the transition";
    // From here the hue replaces the fixed red, green and blue. Saturation and value keep their
    // defaults, and the pure red expected below requires both to be 1.
    m.autoTransitionHSVEnabled = true;
    m.transitionInitialHue = 0.5f;
    m.transitionHueSpeed = 0.25f;
    // Hue (0.5 + 2 × 0.25) mod 1 = 0: red, at screenColor's alpha.
    EXPECT_NEAR(glm::distance(m.ColorAt(2), glm::vec4(1, 0, 0, 0.5f)), 0, 1e-4f);
}

TEST_F(SpawnFixture, SearchLightArraysHoldTheFirstFourActiveLightsAndDarkSpares) {
    // Active lights are packed to the front: with three lights and the first disabled, the slots
    // hold 3, 4, 0, 0. With six lights the slots hold 2, 3, 4, 5 and the last two lights are
    // dropped.
    struct Case {
        int lights, disabled, written;
    } cases[] = {{1, 0, 1}, {3, 1, 2}, {6, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lights) + " lights");
        scene = std::make_unique<engine::Scene>("Lights");
        auto* ground = Object("Ground")->AddComponent<engine::MeshRenderer>();
        ground->mesh = engine::Mesh::Box();
        auto* managerObject = Object("Manager");
        managerObject->SetActive(false);
        auto* manager = managerObject->AddComponent<SearchLightVisualManager>();
        manager->renderers = {ground};
        for (int i = 0; i < c.lights; ++i) {
            auto* o = Object("Light", {static_cast<float>(i), 5, 0});
            auto* light = o->AddComponent<engine::Light>();
            // A different intensity for each light lets a slot's value tell which light filled it.
            light->intensity = 2.0f + static_cast<float>(i);
            auto* search = o->AddComponent<SearchLight>();
            search->spotLight = light;
            if (i < c.disabled) search->SetEnabled(false);
            manager->searchLights.emplace_back(search);
        }
        managerObject->SetActive(true);
        PhysicsSteps();
        const engine::Material* m = ground->GetMaterial();
        // Stops here if the ground has no material, since the lines below dereference it.
        ASSERT_TRUE(m);
        const auto& intensities = m->floatArrays.at("_SpotLightIntensities");
        ASSERT_EQ(intensities.size(), SearchLightVisualManager::kMaxLights)
            << "the shader's slots, always all set";
        ASSERT_EQ(m->vectorArrays.at("_SpotLightPositions").size(), SearchLightVisualManager::kMaxLights);
        for (size_t k = 0; k < intensities.size(); ++k) {
            // Slot k holds light k + disabled, because the disabled lights are the first ones in
            // the list. Slots past `written` must be 0 so that they add no light.
            float expected = static_cast<int>(k) < c.written
                                 ? 2.0f + static_cast<float>(k + static_cast<size_t>(c.disabled))
                                 : 0;
            EXPECT_FLOAT_EQ(intensities[k], expected) << "slot " << k;
        }
    }
}

TEST(EnemyLooks, SearchLightConeGrowsOnlyPastItsOwnLength) {
    // The scale is distance / minDistance but not below 1: 8 / 4 gives 2, while 2 / 4 stays at 1.
    // A zero length is raised to 0.001 before dividing, so 3 / 0 gives 3000 and 0 / 0 gives 1
    // instead of NaN.
    struct Case {
        float distance, minDistance, scale;
    } cases[] = {{2, 4, 1}, {4, 4, 1}, {8, 4, 2}, {0, 0, 1}, {3, 0, 3000}};
    for (const Case& c : cases)
        EXPECT_NEAR(SearchLight::ConeScale(c.distance, c.minDistance), c.scale, 1e-3f)
            << c.distance << " / " << c.minDistance;
}

}  // namespace
}  // namespace game::test
