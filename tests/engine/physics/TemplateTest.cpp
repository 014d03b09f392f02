/*
 * Builds scene objects from JSON templates and checks that physics components, joints and layer
 * names arrive with the values written, and that a bad value fails the whole load with an error
 * naming its field. The fixture registers the asset and physics types before a test body runs;
 * Build then parses the text and instantiates it, returning null on a failed load, with the reason
 * in Templates::LastError().
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RegisterPhysicsTypes.h"

namespace engine::test {
namespace {

struct PhysicsTemplateTest : PhysicsFixture {
    PhysicsTemplateTest() {
        Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
        RegisterAssetTypes();
        RegisterPhysicsTypes();
    }
    // The resolver is static state of Templates and would outlive this fixture. It is cleared
    // here, before the base fixture is torn down, since derived destructors run first.
    ~PhysicsTemplateTest() override { Templates::SetLayerNameResolver(nullptr); }
    SceneObject* Build(const char* json) {
        // Malformed JSON throws from parse, so a null result means the text was valid JSON but the
        // template was refused.
        Template t{"Templates/PhysicsTest", nlohmann::json::parse(json)};
        return Templates::InstantiateNamed(t, nullptr, false);
    }
};

TEST_F(PhysicsTemplateTest, TemplatesSetBodiesCollidersJointsAndLayerNames) {
    SceneObject* enemy = Build(R"({
      "name": "Enemy", "layer": "EnemyCollider", "position": [0, 2, 0],
      "components": [
        {"type": "RigidBody", "mass": 3, "drag": 0.5, "constraints": ["FreezeRotationX", "FreezeRotationZ"],
         "collisionDetectionMode": "ContinuousDynamic", "maxAngularVelocity": 20},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8, "direction": "Y", "center": [0, 0.9, 0]}],
      "children": [{
        "name": "Arm", "layer": "EnemyBeforePunch", "position": [0.6, 1.4, 0],
        "components": [
          {"type": "RigidBody", "mass": 1},
          {"type": "BoxCollider", "size": [0.6, 0.15, 0.15], "isTrigger": false},
          {"type": "CharacterJoint", "connectedBody": {"ref": ""}, "anchor": [-0.3, 0, 0], "swing1Limit": 30,
           "lowTwistLimit": {"limit": -10}, "breakForce": 500},
          {"type": "HingeJoint", "useSpring": true, "spring": {"spring": 40, "targetPosition": 90},
           "limits": {"min": -5, "max": 95}, "useLimits": true}]
      }]
    })");
    ASSERT_NE(enemy, nullptr) << Templates::LastError();
    EXPECT_EQ(enemy->Layer(), LayerMask::NameToLayer("EnemyCollider"));
    auto* body = enemy->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 3);
    EXPECT_FLOAT_EQ(body->Drag(), 0.5f);
    // The list of names in the JSON is combined into one set of flags.
    EXPECT_EQ(body->Constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(body->GetCollisionDetectionMode(), CollisionDetectionMode::ContinuousDynamic);
    auto* capsule = enemy->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->Height(), 1.8f);
    // The axis is written as a letter and stored as an index, with "Y" giving 1.
    EXPECT_EQ(capsule->Direction(), 1);
    SceneObject* arm = &enemy->GetTransform().Find("Arm")->Object();
    EXPECT_EQ(arm->Layer(), 9);
    auto* joint = arm->GetComponent<CharacterJoint>();
    ASSERT_NE(joint, nullptr);
    // Compares pointers: the child's joint must be tied to the very body created on the root in
    // this instance, not to one with equal values.
    EXPECT_EQ(joint->ConnectedBody(), body);
    // A limit can be given as a bare number, as here, or as an object with a "limit" key, as for
    // lowTwistLimit; both end up in the same member.
    EXPECT_FLOAT_EQ(joint->Swing1Limit().limit, 30);
    EXPECT_FLOAT_EQ(joint->LowTwistLimit().limit, -10);
    EXPECT_FLOAT_EQ(joint->BreakForce(), 500);
    auto* hinge = arm->GetComponent<HingeJoint>();
    EXPECT_FLOAT_EQ(hinge->Spring().targetPosition, 90);
    EXPECT_FLOAT_EQ(hinge->Limits().max, 95);
    Step(5);
    // Enemy and Arm have a body each, and both joints sit on Arm. Counting after five steps also
    // requires that the joints are still there by then.
    EXPECT_EQ(world->BodyCount(), 2);
    EXPECT_EQ(world->JointCount(), 2);
}

TEST_F(PhysicsTemplateTest, BadFieldValuesFailTheLoadNamingTheField) {
    // Each case goes wrong in its own way: a wrong type, an unknown flag in a list, a number that
    // is no axis, an unknown key in a nested object, an unknown mode and an unknown layer. For the
    // nested key the error must name the outer field, "spring".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"components": [{"type": "RigidBody", "mass": "heavy"}]})", "mass"},
        {R"({"components": [{"type": "RigidBody", "constraints": ["FreezeEverything"]}]})", "constraints"},
        {R"({"components": [{"type": "CapsuleCollider", "direction": 4}]})", "direction"},
        {R"({"components": [{"type": "HingeJoint", "spring": {"stiffness": 3}}]})", "spring"},
        {R"({"components": [{"type": "ConfigurableJoint", "xMotion": "Sometimes"}]})", "xMotion"},
        {R"({"layer": "NoSuchLayer"})", "layer"},
    };
    for (auto& [json, field] : cases) {
        LogCapture log;
        EXPECT_EQ(Build(json), nullptr) << json;
        // Searches for the field name alone, so the wording of the message can change without
        // breaking the test.
        EXPECT_NE(Templates::LastError().find(field), std::string::npos) << Templates::LastError();
    }
}

}  // namespace
}  // namespace engine::test
