/*
 * Checks that layers decide which colliders touch and which ones queries see, from the settings
 * text down to falling balls. The first tests read names and the collision matrix through
 * LayerMask and PhysicsSettings; the later ones build small scenes with the fixture's helpers,
 * step them, and judge by where bodies end up or what a Recorder heard. PhysicsSettings is one
 * shared instance, so a loaded file or a renamed layer stays in force until the fixture resets it.
 * Tests that load no file rely on what that reset leaves, where Player is 7 and layers 9 and 10 do
 * not collide.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"

namespace engine::test {
namespace {

using LayersTest = PhysicsFixture;

TEST_F(LayersTest, ShippedSettingsFileNamesTheGameLayersAndItsMatrix) {
    Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
    // Renaming layer 6 first proves the file was applied: a load that returned true but changed
    // nothing would leave "Changed" where RagDoll is expected.
    PhysicsSettings::Instance().SetLayerName(6, "Changed");
    ASSERT_TRUE(LoadPhysicsSettings());
    const std::pair<const char*, int> names[] = {
        {"Default", 0},          {"RagDoll", 6},        {"Player", 7},  {"NonTarget", 8},
        {"EnemyBeforePunch", 9}, {"EnemyCollider", 10}, {"Grabbed", 12}};
    for (auto& [name, layer] : names) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    // A failed lookup is an ordinary value: -1 for an unknown name, an empty string for an unnamed
    // layer such as 11. Check for -1 before shifting by it to build a mask.
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(11), "");
    struct Pair {
        int a, b;
        bool collide;
    };
    const Pair matrix[] = {
        {9, 10, false},  // a living enemy's parts skip its own capsule
        {9, 9, false},   // and each other
        {12, 7, false},  // a held object skips the hand
        {6, 10, true},   // a dead body thrown at a living enemy hits it
        {12, 10, true}, {7, 9, true}, {7, 10, true}, {0, 0, true}, {6, 6, true},
    };
    for (auto& p : matrix) {
        EXPECT_EQ(PhysicsSettings::Instance().LayersCollide(p.a, p.b), p.collide) << p.a << " vs " << p.b;
        EXPECT_EQ(PhysicsSettings::Instance().LayersCollide(p.b, p.a), p.collide) << "symmetric";
    }
}

TEST_F(LayersTest, GetMaskCombinesNamesAndReportsUnknownOnes) {
    // Each name sets the bit of its layer, so Player and RagDoll give 128 + 64 = 192.
    EXPECT_EQ(LayerMask::GetMask({"Player", "RagDoll"}), (1u << 7) | (1u << 6));
    LogCapture log;
    // An unknown name adds no bit and does not spoil the others: the mask is still Player's 128,
    // and the error names the culprit.
    EXPECT_EQ(LayerMask::GetMask({"Player", "Nope"}), 1u << 7);
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "LayerMask.GetMask: no layer is named 'Nope'; add it to ProjectSettings/Physics.json"));
}

TEST_F(LayersTest, BadSettingsFilesAreRefusedAndKeepTheCurrentSettings) {
    const std::pair<const char*, const char*> cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"layers": {"40": "Far"}})", "layer key '40' is not a number 0..31"},
        {R"({"layers": {"3": 7}})", "layer 3 needs a name string"},
        {R"({"noCollision": [["Default", "Missing"]]})", "\"noCollision\" names unknown layer 'Missing'"},
        {R"({"noCollision": [["Default"]]})", "each \"noCollision\" entry must be [layer, layer]"},
        {R"({"worldBound": -5})", "\"worldBound\" must be a positive number of metres"},
        {R"({"gravity": [0, "down", 0]})", "\"gravity\" must be [x, y, z]"},
        // Numbers the settings' types cannot hold are refused, not wrapped into range.
        {R"({"gravity": [0, -1e300, 0]})", "\"gravity\" must be finite"},
        {R"({"worldBound": 1e39})", "\"worldBound\" must be a positive number of metres"},
        {R"({"noCollision": [[4294967305, 10]]})", "\"noCollision\" layer out of range 0..31"},
        {R"({"solverIterations": 4294967306})", "\"solverIterations\" must be a whole number 1..255"},
    };
    // The last two integers are chosen so that wrapping to 32 bits would hide them: 4294967305 is
    // 2^32 + 9 and would become layer 9, and 4294967306 would become 10 iterations, both in range.
    // 1e39 and -1e300 are valid doubles but overflow a float.
    for (auto& [text, why] : cases) {
        LogCapture log;
        EXPECT_FALSE(PhysicsSettings::Instance().LoadFromText(text, "Test.json")) << text;
        EXPECT_TRUE(log.Has(LogType::Error, std::string("PhysicsSettings: Test.json: ") + why +
                                                "; keeping the previous settings"))
            << text;
        // A refused text must leave the old settings whole, so a name and a matrix entry are read
        // back after every case, not just once at the end.
        EXPECT_EQ(LayerMask::NameToLayer("Player"), 7);
        EXPECT_FALSE(PhysicsSettings::Instance().LayersCollide(9, 10));
    }
}

TEST_F(LayersTest, MatrixDecidesWhetherABallLandsOrFallsThrough) {
    struct Case {
        int ball, ground;
        bool lands;
    };
    const Case cases[] = {{0, 0, true},   {9, 10, false}, {10, 9, false},
                          {12, 7, false}, {12, 0, true},  {6, 10, true}};
    for (const Case& c : cases) {
        // Each case gets a fresh scene so no earlier ball or slab can interfere. The world belongs
        // to the scene, so its pointer must be fetched again or it would dangle.
        scene = std::make_unique<Scene>("PhysicsTest");
        world = &scene->GetSystem<PhysicsWorld>();
        SceneObject* ground = Ground();
        ground->SetLayer(c.ground);
        // The ball's underside starts 0.5 m above the slab. One second is ample to land and settle
        // with the centre at 0.5, or to fall well past -1 if the pair is filtered out.
        SceneObject* ball = Object("Ball", glm::vec3(0, 1, 0));
        ball->SetLayer(c.ball);
        AddSphere(ball, 0.5f);
        AddBody(ball);
        Simulate(1.0f);
        float y = ball->GetTransform().Position().y;
        if (c.lands)
            EXPECT_NEAR(y, 0.5f, 0.05f) << c.ball << " on " << c.ground;
        else
            EXPECT_LT(y, -1.0f) << c.ball << " on " << c.ground;
    }
}

TEST_F(LayersTest, LayerChangeActsAtOnceForQueriesAndFromTheNextStepForContacts) {
    SceneObject* ground = Ground();
    ground->SetLayer(10);
    SceneObject* ball = Object("Ball", glm::vec3(0, 0.5f, 0));
    AddSphere(ball, 0.5f);
    AddBody(ball);
    Recorder* log = Listen(ball);
    Step(10);
    ASSERT_EQ(log->Count("enter"), 1);
    RaycastHit hit;
    // The slab is on layer 10, outside this mask, so only the ball can answer.
    ASSERT_TRUE(world->Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), &hit, 10, LayerMask::Of(0),
                               QueryTriggerInteraction::UseGlobal));
    EXPECT_EQ(hit.collider->Object().Name(), "Ball");

    ball->SetLayer(9);
    // The ball's top is 4 m below the ray's start and the slab's is 5 m, so a reach of 4.5 can
    // touch the ball but not the ground. Only the mask separates this miss from the hit that
    // follows.
    EXPECT_FALSE(world->Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), &hit, 4.5f, LayerMask::Of(0),
                                QueryTriggerInteraction::UseGlobal))
        << "queries see the new layer at once";
    EXPECT_TRUE(world->Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), &hit, 4.5f, LayerMask::Of(9),
                               QueryTriggerInteraction::UseGlobal));
    // Contacts are re-filtered only inside a step. This is step 11, so the last event must read
    // "11 exit Ground", and the ball then drops through.
    Step();
    EXPECT_EQ(log->events.back(), std::to_string(step) + " exit Ground");
    Simulate(1.0f);
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
}

TEST_F(LayersTest, ChildrenOfOneBodyAreFilteredByTheirOwnLayers) {
    // A held prop (layer 12) with a foot on layer 0: the foot rests on the hand (layer 7) while the
    // held part passes through it.
    SceneObject* hand = Object("Hand", glm::vec3(0, -0.5f, 0));
    hand->SetLayer(7);
    AddBox(hand, glm::vec3(10, 1, 10));
    SceneObject* prop = Object("Prop", glm::vec3(0, 1, 0));
    AddBody(prop);
    // The held box hangs lower than the foot, with its underside at 0.15 against 0.75, so it
    // reaches the hand first. If the body were filtered as a whole, either both parts would stop
    // or neither would.
    SceneObject* held = Object("Held", glm::vec3(-1, 0.4f, 0), &prop->GetTransform());
    held->SetLayer(12);
    AddBox(held, glm::vec3(0.5f));
    SceneObject* foot = Object("Foot", glm::vec3(1, 1, 0), &prop->GetTransform());
    AddBox(foot, glm::vec3(0.5f));
    // The prop has no collider of its own, so the enters counted here come from its children and
    // are reported to the object that carries the body.
    Recorder* log = Listen(prop);
    Simulate(1.5f);
    EXPECT_GT(log->Count("enter"), 0);
    for (auto& e : log->events) EXPECT_EQ(e.find("Held"), std::string::npos) << e;
    // A 0.5 m box lying flat has its centre at 0.25. The range up to 0.5 leaves room for the foot
    // to tilt as the prop tips.
    float footY = foot->GetTransform().Position().y;
    EXPECT_GT(footY, 0.2f) << "the foot stands on the hand";
    EXPECT_LT(footY, 0.5f);
    EXPECT_LT(held->GetTransform().Position().y, footY - 0.2f)
        << "the held part sinks into it, tipping the prop";
}

TEST_F(LayersTest, IgnoreCollisionLetsOnePairPassAndCanBeUndone) {
    SceneObject* ground = Ground();
    SceneObject* ball = Object("Ball", glm::vec3(0, 1, 0));
    auto* ballShape = AddSphere(ball, 0.5f);
    AddBody(ball);
    // Both objects keep their default layer, so it is the pair rule alone that lets the ball
    // through. The next line asks with the arguments swapped, because the pair has no order.
    world->IgnoreCollision(ballShape, ground->GetComponent<Collider>(), true);
    EXPECT_TRUE(world->GetIgnoreCollision(ground->GetComponent<Collider>(), ballShape));
    Simulate(0.5f);
    EXPECT_LT(ball->GetTransform().Position().y, 0.3f);

    world->IgnoreCollision(ballShape, ground->GetComponent<Collider>(), false);
    ball->GetTransform().SetPosition(glm::vec3(0, 1, 0));
    RigidBody* body = ball->GetComponent<RigidBody>();
    // Moving the ball back does not remove the speed it gained while falling. Zeroing it makes the
    // second drop start like the first, with the ignore rule as the only difference.
    body->SetVelocity(glm::vec3(0));
    Simulate(1.0f);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace engine::test
