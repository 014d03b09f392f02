/*
 * Checks how Templates turns JSON node trees into scene objects: fields and references, wake-up
 * order, event lists, nesting with overrides, cloning, layer names, error texts and size limits.
 * The tests write JSON files, instantiate them into the fixture's scene and inspect the resulting
 * objects, the lists Probe records into and the captured log. Those lists, the resource root, the
 * cache and the layer name resolver are static, so the fixture sets or resets them around each
 * test. A template that is rewritten within a test must also be unloaded, or the cached form would
 * be used again.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "TempDir.h"
#include "TestTypes.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "tests/engine/core/SceneFixture.h"

namespace engine {
namespace {

using test::Marker;
using test::Probe;

// Compares each component with an absolute tolerance of 0.0001, since rotations and world
// positions pass through float arithmetic: 11.00005 matches 11, while 11.001 does not.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

struct TemplateTest : ::testing::Test, test::SceneFixture {
    TemplateTest() {
        // Components are looked up by their registered type name, so both registrations must come
        // before the first Instantiate.
        RegisterAssetTypes();
        test::RegisterTestTypes();
        Resources::SetRoot(dir.path);
        // These lists are static and would otherwise still hold what the previous test recorded.
        Probe::events.clear();
        Probe::calls.clear();
    }
    ~TemplateTest() override {
        Resources::ClearCache();
        // Goes back to having no resolver, the state in which the layer test expects a named layer
        // to fail.
        Templates::SetLayerNameResolver(nullptr);
    }
    // `path` has no extension: with ".json" added it names the file, and as it stands it is the
    // cache key to drop. Text assets are written through `dir` directly, as they need a different
    // extension.
    void Write(const std::string& path, const std::string& json) {
        dir.Write(path + ".json", json);
        Resources::Unload(path);
    }
    // An empty path means `root` itself. Null is returned both when no object matches and when the
    // object has no Probe, so callers that dereference the result rely on the object and its Probe
    // being there.
    Probe* ProbeAt(SceneObject* root, const std::string& path) {
        Transform* t = path.empty() ? &root->GetTransform() : root->GetTransform().Find(path);
        return t ? t->Object().GetComponent<Probe>() : nullptr;
    }
    test::TempDir dir;
    LogCapture log;
};

// Reference paths start below the root, so "Body/Head" does not mention Enemy, and an empty path
// is the root itself. The root's components refer to children that appear later in the file, so
// references can be bound only after those objects exist. Body carries a Marker and a Probe, and
// the reference in "other" names the component it wants.
const char* const kEnemy = R"({
  "name": "Enemy", "tag": "Enemy", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
  "components": [{"type": "Probe", "count": 3, "mass": 2.5, "label": "boss", "flag": true, "offset": [1, 0, 0],
                  "color": [1, 0, 0], "mode": "Chase", "target": {"ref": "Body/Head"},
                  "other": {"ref": "Body", "component": "Probe"}, "list": [{"ref": "Body"}, {"ref": ""}],
                  "text": {"asset": "Texts/Hello"}}],
  "children": [
    {"name": "Body", "position": [0, 1, 0], "components": [{"type": "Marker", "id": 7}, {"type": "Probe", "count": 1}],
     "children": [{"name": "Head", "components": [{"type": "Probe"}]}]},
    {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}]},
    {"// note": "children without a name are called Object"}
  ]
})";

TEST_F(TemplateTest, BuildsTheTreeWithItsFieldsAndKeepsLocalPlacement) {
    Write("Templates/Enemy", kEnemy);
    // The "text" field of kEnemy names this asset; if it were missing, the whole instantiation
    // would fail.
    dir.Write("Texts/Hello.txt", "hello");
    SceneObject* parent = scene->CreateObject("Parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});

    SceneObject* enemy = Templates::Instantiate("Templates/Enemy", &parent->GetTransform());
    ASSERT_NE(enemy, nullptr) << Templates::LastError();
    EXPECT_EQ(enemy->Name(), "Enemy(Clone)");
    EXPECT_EQ(enemy->ParentObject(), parent);
    EXPECT_TRUE(Near(enemy->GetTransform().LocalPosition(), {1, 2, 3}));
    // The parent stands at x = 10 and the node at local x = 1, which gives 11 in world space. The
    // local position stays as written in the file instead of being adjusted to keep a world
    // position.
    EXPECT_TRUE(Near(enemy->GetTransform().Position(), {11, 2, 3}));
    EXPECT_TRUE(Near(enemy->GetTransform().LocalEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(Near(enemy->GetTransform().LocalScale(), {2, 2, 2}));
    EXPECT_EQ(enemy->Tag(), "Enemy");
    EXPECT_EQ(enemy->Layer(), 9);
    ASSERT_EQ(enemy->Children().size(), 3u);
    EXPECT_EQ(enemy->Children()[2]->Name(), "Object");

    Probe* p = enemy->GetComponent<Probe>();
    Probe* body = ProbeAt(enemy, "Body");
    ASSERT_TRUE(p && body);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->mass, 2.5f);
    EXPECT_EQ(p->label, "boss");
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->offset, glm::vec3(1, 0, 0));
    // The file gives three numbers for the colour, and alpha is filled in as 1.
    EXPECT_EQ(p->color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(p->mode, test::Mode::Chase);
    EXPECT_EQ(p->target.Get(), &enemy->GetTransform().Find("Body/Head")->Object());
    EXPECT_EQ(p->other.Get(), body);
    ASSERT_EQ(p->list.size(), 2u);
    // These references name no component, so the field's own type decides what is bound: "Body"
    // gives a Probe here, while "target" above gives a SceneObject.
    EXPECT_EQ(p->list[0].Get(), body);
    EXPECT_EQ(p->list[1].Get(), p);
    ASSERT_NE(p->text, nullptr);
    EXPECT_EQ(p->text->text, "hello");
    EXPECT_EQ(enemy->GetTransform().Find("Body")->Object().GetComponent<Marker>()->id, 7);

    // Awake sees bound fields; parents wake before children; inactive nodes stay asleep.
    EXPECT_EQ(Probe::events,
              (std::vector<std::string>{"Awake Enemy(Clone) count=3 target=Head", "OnEnable Enemy(Clone)",
                                        "Awake Body count=1", "OnEnable Body", "Awake Head count=0",
                                        "OnEnable Head"}));
    Probe::events.clear();
    // Awake and OnEnable have already run inside Instantiate, whereas Start waits for the next
    // frame. Sleeper is missing from the Start list because it is still inactive.
    Frame();
    EXPECT_EQ(Probe::events, (std::vector<std::string>{"Start Enemy(Clone)", "Start Body", "Start Head"}));
    Probe::events.clear();
    enemy->GetTransform().Find("Sleeper")->Object().SetActive(true);
    EXPECT_EQ(Probe::events, (std::vector<std::string>{"Awake Sleeper count=0", "OnEnable Sleeper"}));
}

TEST_F(TemplateTest, UnderAnInactiveParentNothingWakesUntilActivation) {
    Write("Templates/Enemy", kEnemy);
    dir.Write("Texts/Hello.txt", "hello");
    SceneObject* parent = scene->CreateObject("Pool");
    parent->SetActive(false);
    SceneObject* enemy = Templates::Instantiate("Templates/Enemy", &parent->GetTransform());
    ASSERT_NE(enemy, nullptr);
    // ActiveSelf is the object's own flag, which stays true under an inactive parent. Waking
    // depends on the parents as well.
    EXPECT_TRUE(enemy->ActiveSelf());
    EXPECT_TRUE(Probe::events.empty());
    parent->SetActive(true);
    // The text "target=Head" shows that references were bound when the instance was built, before
    // anything woke.
    EXPECT_EQ(Probe::events.front(), "Awake Enemy(Clone) count=3 target=Head");
}

TEST_F(TemplateTest, InactiveRootInstantiatesAsleep) {
    Write("Templates/Off", R"({"name": "Off", "active": false, "components": [{"type": "Probe"}]})");
    SceneObject* off = Templates::Instantiate("Templates/Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->ActiveSelf());
    EXPECT_TRUE(Probe::events.empty());
    off->SetActive(true);
    EXPECT_EQ(Probe::events.front(), "Awake Off(Clone) count=0");
}

TEST_F(TemplateTest, EventListsCallBoundMethodsWithStaticOrRaisedArguments) {
    // The calls differ in how they find their method. "Say" names the component to use, whereas
    // the others leave it out and the method name picks a component on the target object. B holds
    // a Marker ahead of its Probe, so taking the first component blindly would not be enough.
    Write("Templates/Button", R"({
      "name": "Button",
      "components": [{"type": "Probe", "onHit": [
        {"target": {"ref": "A"}, "method": "Ping"},
        {"target": {"ref": "A"}, "method": "Add", "arg": 5},
        {"target": {"ref": "B", "component": "Probe"}, "method": "Say", "arg": "hi"},
        {"target": {"ref": "B"}, "method": "Touched"},
        {"target": {"ref": "A"}, "method": "Hit"}]}],
      "children": [{"name": "A", "components": [{"type": "Probe"}]},
                   {"name": "B", "components": [{"type": "Marker"}, {"type": "Probe"}]}]
    })");
    SceneObject* button = Templates::Instantiate("Templates/Button");
    ASSERT_NE(button, nullptr) << Templates::LastError();
    const EventList& onHit = button->GetComponent<Probe>()->onHit;

    onHit.Invoke();
    // Without a raised argument, "Touched" still runs and receives null, but "Hit" is skipped
    // entirely, so five bound calls leave four entries.
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"Ping A", "Add 5", "Say hi", "Touched null"}));

    // The raiser's contact or collider reaches methods that take one.
    alignas(16) char fakeCollider[64], fakeContact[64];
    Probe::calls.clear();
    onHit.Invoke(MethodArg(reinterpret_cast<Collider*>(fakeCollider)));
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"Ping A", "Add 5", "Say hi", "Touched collider"}));
    Probe::calls.clear();
    // The argument goes to the method that takes its type. A contact reaches "Hit", while
    // "Touched" expects a collider and gets null, as it does when nothing is raised.
    onHit.Invoke(MethodArg(reinterpret_cast<const Collision*>(fakeContact)));
    EXPECT_EQ(Probe::calls,
              (std::vector<std::string>{"Ping A", "Add 5", "Say hi", "Touched null", "Hit contact"}));

    // Destroyed targets drop out.
    scene->DestroyImmediate(&button->GetTransform().Find("A")->Object());
    Probe::calls.clear();
    onHit.Invoke();
    EXPECT_EQ(Probe::calls, (std::vector<std::string>{"Say hi", "Touched null"}));
}

TEST_F(TemplateTest, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
    // Both references point at Body, so that overriding one of them later shows whether the other
    // keeps its binding inside this file.
    Write("Templates/Grunt", R"({
      "name": "Grunt", "position": [0, 0, 1],
      "components": [{"type": "Probe", "count": 1, "label": "grunt", "target": {"ref": "Body"}, "other": {"ref": "Body"}}],
      "children": [{"name": "Body", "components": [{"type": "Probe"}]}]
    })");
    // Here the root node itself is a nested template, which makes Elite a variant of Grunt: it
    // changes the count and inherits everything else.
    Write("Templates/Elite", R"({"template": "Templates/Grunt", "name": "Elite",
                                 "components": [{"type": "Probe", "count": 5}]})");
    // The level's own reference "Boss/Body" reaches into a nested file's tree by way of the name
    // given at the point of use. "Marker" serves both as an object name and as a component type;
    // in a "ref" it means the object.
    Write("Levels/Level1", R"({
      "name": "Level1",
      "components": [{"type": "Probe", "target": {"ref": "Boss/Body"}}],
      "children": [
        {"template": "Templates/Grunt", "name": "Boss", "position": [5, 0, 0],
         "components": [{"type": "Probe", "count": 9, "other": {"ref": "Marker"}}, {"type": "Marker", "id": 2}],
         "children": [{"name": "Hat"}]},
        {"name": "Marker", "components": [{"type": "Probe"}]},
        {"template": "Templates/Grunt"},
        {"template": "Templates/Elite", "components": [{"type": "Probe", "label": "elite"}]}
      ]
    })");
    SceneObject* level = Templates::Instantiate("Levels/Level1");
    ASSERT_NE(level, nullptr) << Templates::LastError();
    std::vector<std::string> names;
    for (auto& c : level->Children()) names.push_back(c->Name());
    // An entry without a name takes the one from its own file, as Grunt and Elite do, and nested
    // instances get no "(Clone)" suffix.
    EXPECT_EQ(names, (std::vector<std::string>{"Boss", "Marker", "Grunt", "Elite"}));

    SceneObject& boss = *level->Children()[0];
    Probe* bossProbe = boss.GetComponent<Probe>();
    EXPECT_TRUE(Near(boss.GetTransform().LocalPosition(), {5, 0, 0}));
    EXPECT_EQ(bossProbe->count, 9);
    // An override replaces just the fields it lists. Count goes from 1 to 9, while the label and
    // target from Grunt's file survive.
    EXPECT_EQ(bossProbe->label, "grunt");
    EXPECT_EQ(bossProbe->target.Get(),
              &boss.GetTransform().Find("Body")->Object());       // the nested file's own root
    EXPECT_EQ(bossProbe->other.Get(), ProbeAt(level, "Marker"));  // the override's root
    ASSERT_NE(boss.GetComponent<Marker>(), nullptr);
    // Grunt has no Marker, so this entry matches nothing to override and is added as a new
    // component.
    EXPECT_EQ(boss.GetComponent<Marker>()->id, 2);
    EXPECT_NE(boss.GetTransform().Find("Hat"), nullptr);
    EXPECT_EQ(level->GetComponent<Probe>()->target.Get(), &boss.GetTransform().Find("Body")->Object());

    SceneObject& grunt = *level->Children()[2];
    EXPECT_TRUE(Near(grunt.GetTransform().LocalPosition(), {0, 0, 1}));
    EXPECT_EQ(grunt.GetComponent<Probe>()->count, 1);
    EXPECT_EQ(grunt.GetComponent<Probe>()->target.Get(), &grunt.GetTransform().Find("Body")->Object());

    SceneObject& elite = *level->Children()[3];
    Probe* eliteProbe = elite.GetComponent<Probe>();
    // Three files stack here: Grunt sets count 1 and label "grunt", Elite raises the count to 5,
    // and the level changes the label to "elite". The target still comes from Grunt's file and
    // points at this instance's own Body.
    EXPECT_EQ(eliteProbe->count, 5);
    EXPECT_EQ(eliteProbe->label, "elite");
    EXPECT_EQ(eliteProbe->target.Get(), &elite.GetTransform().Find("Body")->Object());
    EXPECT_EQ(elite.GetComponents<Probe>().size(), 1u);  // overrides matched by type, not added
}

TEST_F(TemplateTest, CloningALiveObjectRebuildsItsNodeWithReferencesIntoTheCopy) {
    Write("Templates/Grunt", R"({
      "name": "Grunt",
      "components": [{"type": "Probe", "count": 1, "target": {"ref": "Body"}}],
      "children": [{"name": "Body", "components": [{"type": "Probe"}]}]
    })");
    // A level whose inactive model refers to its own parts and to the level through the level's paths.
    Write("Levels/Demo", R"({
      "name": "Demo",
      "children": [
        {"name": "Group"},
        {"name": "Models", "children": [
          {"template": "Templates/Grunt", "name": "Model", "active": false, "position": [2, 0, 3],
           "components": [{"type": "Probe", "count": 4, "other": {"ref": "Models/Model/Body", "component": "Probe"},
                           "list": [{"ref": "Models/Model"}, {"ref": "Keeper"}]}],
           "children": [{"name": "Hat", "components": [{"type": "Probe", "target": {"ref": "Models/Model/Body"}}]}]}
        ]},
        {"name": "Keeper", "components": [{"type": "Probe"}]}
      ]
    })");
    SceneObject* level = Templates::Instantiate("Levels/Demo");
    ASSERT_NE(level, nullptr) << Templates::LastError();
    SceneObject& model = level->GetTransform().Find("Models/Model")->Object();
    model.GetTransform().SetLocalPosition({7, 0, 1});  // the live placement is what the copy takes
    Transform& group = *level->GetTransform().Find("Group");

    // The expected position is fixed at {7, 0, 1}, so the source must stand there before each
    // call. The name grows with every generation: "Model(Clone)", then "Model(Clone)(Clone)". The
    // lambda returns nothing, as the ASSERT macros require.
    auto checkCopy = [&](SceneObject* copy, SceneObject& from) {
        ASSERT_NE(copy, nullptr) << Templates::LastError();
        EXPECT_EQ(copy->Name(), from.Name() + "(Clone)");
        EXPECT_EQ(copy->ParentObject(), &group.Object());
        EXPECT_FALSE(copy->ActiveSelf()) << "the model was inactive";
        EXPECT_TRUE(Near(copy->GetTransform().LocalPosition(), {7, 0, 1}));
        Probe* probe = copy->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        // The level's override set 4 where Grunt's file says 1, so the copy is rebuilt with the
        // overrides of its place of use and not from the nested file alone.
        EXPECT_EQ(probe->count, 4);
        SceneObject& body = copy->GetTransform().Find("Body")->Object();
        EXPECT_EQ(probe->target.Get(), &body) << "the nested file's reference, into the copy";
        EXPECT_EQ(probe->other.Get(), body.GetComponent<Probe>()) << "the level's path into the model";
        ASSERT_EQ(probe->list.size(), 2u);
        EXPECT_EQ(probe->list[0].Get(), probe) << "the model itself is the copy";
        EXPECT_EQ(probe->list[1].Get(), ProbeAt(level, "Keeper")) << "outside the model: the same target";
        EXPECT_EQ(ProbeAt(copy, "Hat")->target.Get(), &body);
    };
    SceneObject* copy = Templates::Instantiate(model, &group);
    checkCopy(copy, model);
    // A copy of the copy still points into itself.
    copy->GetTransform().SetLocalPosition({7, 0, 1});
    SceneObject* second = Templates::Instantiate(*copy, &group);
    checkCopy(second, *copy);
    // A part of an instance clones too: the nested file's root reference stays with the original.
    SceneObject* hat = Templates::Instantiate(model.GetTransform().Find("Hat")->Object(), &group);
    ASSERT_NE(hat, nullptr) << Templates::LastError();
    EXPECT_EQ(ProbeAt(hat, "")->target.Get(), &model.GetTransform().Find("Body")->Object());
    // Cloning must not rebind the source: after three clones the model's own target is unchanged.
    EXPECT_EQ(ProbeAt(&model, "")->target.Get(), &model.GetTransform().Find("Body")->Object());

    // Created directly in the scene, this object has no template node to rebuild from. Cloning
    // relies on that node, so the call fails and returns null.
    SceneObject* loose = scene->CreateObject("Loose");
    log.Clear();
    EXPECT_EQ(Templates::Instantiate(*loose), nullptr);
    EXPECT_TRUE(log.HasContaining(LogType::Error, "'Loose' cannot be cloned: no template built it"));
}

TEST_F(TemplateTest, LayersByNumberOrByNameThroughTheResolver) {
    Write("Templates/Hand",
          R"({"name": "Hand", "layer": "Player", "children": [{"name": "Palm", "layer": 12}]})");
    // The number on Palm would be fine by itself, but the unresolvable name on the root fails the
    // whole instance.
    EXPECT_EQ(Templates::Instantiate("Templates/Hand"), nullptr);
    EXPECT_TRUE(log.Has(LogType::Error,
                        "Templates/Hand: node 'Hand' field 'layer': layer names are not available "
                        "(no layer table is loaded); use a number 0..31"));
    // The resolver answers -1 for a name it does not know, which the "Ghost" case turns into an
    // error.
    Templates::SetLayerNameResolver([](std::string_view name) { return name == "Player" ? 7 : -1; });
    // The file has not been rewritten since the failed attempt, so setting the resolver is enough
    // to make the same template work.
    SceneObject* hand = Templates::Instantiate("Templates/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->Layer(), 7);
    EXPECT_EQ(hand->Children()[0]->Layer(), 12);
    Write("Templates/Hand", R"({"name": "Hand", "layer": "Ghost"})");
    EXPECT_EQ(Templates::Instantiate("Templates/Hand"), nullptr);
    EXPECT_TRUE(log.Has(LogType::Error, "Templates/Hand: node 'Hand' field 'layer': unknown layer 'Ghost'"));
}

TEST_F(TemplateTest, ErrorsNameTheFileTheNodeAndTheFieldAndBuildNothing) {
    struct Case {
        std::string body;  // the "Body" node's component entry, or a whole file when it starts with '{"name'
        std::string error;
    };
    // Puts one component into a valid tree. Enemy has a Probe but no Marker, which the
    // missing-component rows need, and Tail gives the list row a first reference that does
    // resolve, so that only the second is at fault.
    auto bodyWith = [](const std::string& component) {
        return R"({"name": "Enemy", "components": [{"type": "Probe"}],
                   "children": [{"name": "Body", "components": [)" +
               component + R"(]}, {"name": "Tail", "components": [{"type": "Probe"}]}]})";
    };
    // In messages a node's path begins with the root's name, "Enemy/Body", unlike a "ref", which
    // begins below the root.
    const std::string at = "Templates/T: node 'Enemy/Body'";
    // Several numbers are picked to catch silent narrowing. 4294967296 is 2^32 and would become 0
    // in 32 bits; 4294967301 is 2^32 + 5 and would become 5, a legal layer. 1e300 and 1e39 fit a
    // double but exceed the largest float, about 3.4e38. Where the fault lies in a nested file,
    // the message names that file instead of Templates/T, and a cycle is spelled out from the
    // first file to the repeated one.
    const Case cases[] = {
        {bodyWith(R"({"type": "RigidBdy"})"), at + ": unknown component type 'RigidBdy'; check its spelling, "
                                                   "or that its folder's Register...Types() "
                                                   "is called at start-up"},
        {bodyWith(R"({"type": "Prob"})"),
         at + ": unknown component type 'Prob' (did you mean 'Probe'?); check its spelling, or that its "
              "folder's Register...Types() is called at start-up"},
        {bodyWith(R"({"type": "Probe", "mas": 1})"),
         at + " component Probe: unknown field 'mas' (did you mean "
              "'mass'?) (fields: "
              "enabled, count, mass, label, flag, offset, color, "
              "mode, target, other, list, onHit, text)"},
        {bodyWith(R"({"type": "Probe", "mass": "heavy"})"),
         at + " component Probe field 'mass': expected a number"},
        {bodyWith(R"({"type": "Probe", "count": 1.5})"),
         at + " component Probe field 'count': expected a whole number"},
        {bodyWith(R"({"type": "Probe", "count": 4294967296})"),
         at + " component Probe field 'count': expected a whole number from -2147483648 to 2147483647"},
        {bodyWith(R"({"type": "Probe", "count": -4294967296})"),
         at + " component Probe field 'count': expected a whole number from -2147483648 to 2147483647"},
        {bodyWith(R"({"type": "Probe", "mass": 1e300})"),
         at + " component Probe field 'mass': expected a number a float can hold"},
        {bodyWith(R"({"type": "Probe", "color": [1, 1, 1e39]})"),
         at + " component Probe field 'color': expected finite numbers"},
        {bodyWith(R"({"type": "Marker", "strict": "seven"})"),
         at +
             " component Marker field 'strict': the value could not be read ([json.exception.type_error.302] "
             "type must be number, but is string)"},
        {bodyWith(R"({"type": "Probe", "mode": "Run"})"),
         at + " component Probe field 'mode': expected one of Idle, Walk, Chase"},
        {bodyWith(R"({"type": "Probe", "target": {"ref": "Body/Nose"}})"),
         at + " component Probe field 'target': reference 'Body/Nose' matches no object below the root of "
              "Templates/T"},
        {bodyWith(R"({"type": "Probe", "target": {"path": "Body"}})"),
         at + " component Probe field 'target': expected a reference {\"ref\": \"Path/Inside/Template\"}"},
        {bodyWith(R"({"type": "Probe", "other": {"ref": "", "component": "Markr"}})"),
         at + " component Probe field 'other': unknown component type 'Markr' in a reference (did you mean "
              "'Marker'?)"},
        {bodyWith(R"({"type": "Probe", "other": {"ref": "", "component": "Marker"}})"),
         at + " component Probe field 'other': 'Enemy' has no component Marker"},
        {bodyWith(R"({"type": "Probe", "list": [{"ref": "Tail"}, {"ref": "Nowhere"}]})"),
         at + " component Probe field 'list': reference 'Nowhere' matches no object below the root of "
              "Templates/T"},
        {bodyWith(R"({"type": "Probe", "onHit": [{"target": {"ref": ""}, "method": "Explode"}]})"),
         at + " component Probe field 'onHit': call 0: 'Enemy' has no component with a bindable method "
              "'Explode'"},
        {bodyWith(R"({"type": "Probe", "onHit": [{"target": {"ref": ""}, "method": "Add", "arg": "five"}]})"),
         at + " component Probe field 'onHit': call 0: method 'Add' takes a whole number as \"arg\""},
        {bodyWith(
             R"({"type": "Probe", "onHit": [{"target": {"ref": ""}, "method": "Add", "arg": 4294967296}]})"),
         at + " component Probe field 'onHit': call 0: method 'Add' takes a whole number as \"arg\""},
        {bodyWith(R"({"type": "Probe", "onHit": [{"target": {"ref": ""}, "method": "Touched", "arg": 1}]})"),
         at + " component Probe field 'onHit': call 0: method 'Touched' takes the raiser's collider; remove "
              "\"arg\""},
        {bodyWith(R"({"type": "Probe", "text": {"asset": "Texts/None"}})"),
         at + " component Probe field 'text': asset 'Texts/None' is missing or could not be loaded"},
        {bodyWith(R"({"type": "Probe", "text": {"asset": "../secret"}})"),
         at + " component Probe field 'text': it has a '..' part"},
        {bodyWith(R"({"type": "AbstractThing"})"),
         at + ": component type 'AbstractThing' cannot be created (it is abstract)"},
        {R"({"name": "Enemy", "children": [{"name": "Body", "postion": [1, 2, 3]}]})",
         at + ": unknown key 'postion' (did you mean 'position'?); a node has name, active, layer, tag, "
              "position, rotation, scale, components, children, template, and keys starting with // are "
              "comments"},
        {R"({"name": "Enemy", "children": [{"name": "Body", "position": [1, 2]}]})",
         at + " field 'position': expected an array of 3 numbers"},
        {R"({"name": "Enemy", "children": [{"name": "Body", "layer": 40}]})",
         at + " field 'layer': layer 40 is outside 0..31"},
        {R"({"name": "Enemy", "children": [{"name": "Body", "layer": 4294967301}]})",
         at + " field 'layer': layer 4294967301 is outside 0..31"},
        {R"({"name": "Enemy", "children": [{"template": "Templates/Nope"}]})",
         "Templates/T: node 'Enemy/Nope': nested template 'Templates/Nope' is missing or could not be "
         "loaded; name a template file under the resource root, without .json"},
        {R"({"name": "Enemy", "children": [{"template": "Templates/Brokn"}]})",
         "Templates/T: node 'Enemy/Brokn': nested template 'Templates/Brokn' is missing or could not be "
         "loaded (did you mean 'Templates/Broken'?); name a template file under the resource root, without "
         ".json"},
        {R"({"name": "Enemy", "children": [{"template": "Templates/Broken"}]})",
         "Templates/Broken: node 'Broken/Leg' component Probe field 'flag': expected true or false"},
        {R"({"name": "Enemy", "children": [{"name": "Body", "template": "Templates/T"}]})",
         "Templates/T: node 'Enemy/Body': nested template 'Templates/T' contains itself (Templates/T -> "
         "Templates/T)"},
        {R"({"name": "Enemy", "children": [{"template": "Templates/Loop"}]})",
         "Templates/Loop: node 'Loop/T': nested template 'Templates/T' contains itself (Templates/T -> "
         "Templates/Loop -> Templates/T)"},
    };
    // This file is valid JSON whose "flag" has the wrong type, so it loads and fails only when
    // built. It is also the near match suggested for the misspelt "Brokn".
    Write(
        "Templates/Broken",
        R"({"name": "Broken", "children": [{"name": "Leg", "components": [{"type": "Probe", "flag": 1}]}]})");
    // Refers back to Templates/T, whose content changes with each row; the cycle closes only in
    // the row where T nests Loop.
    Write("Templates/Loop", R"({"name": "Loop", "children": [{"template": "Templates/T"}]})");
    dir.Write("secret.txt", "outside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The write also unloads T. Without that, later rows would be tested against the first
        // row's cached tree.
        Write("Templates/T", c.body);
        log.Clear();
        size_t roots = scene->Roots().size();
        EXPECT_EQ(Templates::Instantiate("Templates/T"), nullptr);
        EXPECT_EQ(Templates::LastError(), c.error);
        EXPECT_TRUE(log.Has(LogType::Error, c.error));
        // A failure is logged once, however deep in the nesting it was found.
        EXPECT_EQ(log.Count(LogType::Error), 1);
        EXPECT_EQ(scene->Roots().size(), roots);
        // Enemy and Tail carry valid Probes in many rows, yet none may wake when a sibling fails.
        // The list is not cleared inside the loop, so each check covers the earlier rows too.
        EXPECT_TRUE(Probe::events.empty());
        // This comes after the log checks, so anything it logs cannot disturb the count; the next
        // pass clears the log.
        EXPECT_FALSE(Templates::CanInstantiate("Templates/T"));
    }
    Frame();  // nothing half-built is left to update
    EXPECT_TRUE(Probe::events.empty());
}

TEST_F(TemplateTest, FilesThatAreNotTemplatesFailToLoad) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"name": "T", )", "Templates/T: not valid JSON: "},
        {R"([1, 2])", "Templates/T: the top level must be an object (the root node)"},
    };
    for (auto& [text, error] : cases) {
        Write("Templates/T", text);
        log.Clear();
        EXPECT_EQ(Templates::Instantiate("Templates/T"), nullptr);
        EXPECT_TRUE(log.HasContaining(LogType::Error, error)) << error;
        // A file that fails while loading leaves two lines: the exact reason, then this general
        // one from Resources. The first case is matched by its beginning because the JSON parser's
        // own text follows.
        EXPECT_TRUE(log.Has(LogType::Error, "Resources.Load: Template 'Templates/T' could not be loaded"));
    }
}

// Nests `levels` nodes around a leaf, so Chain(2) is n > n > leaf. Each level opens two brackets,
// an object and an array, and the leaf opens one more, which makes 2 * levels + 1 in total.
std::string Chain(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

TEST_F(TemplateTest, DepthSizeAndCountCapsFailCleanly) {
    // The leaf sits kMaxDepth levels below the root, the deepest position still accepted.
    Write("Templates/Deep", Chain(Templates::kMaxDepth));
    SceneObject* deepest = Templates::Instantiate("Templates/Deep");
    ASSERT_NE(deepest, nullptr) << Templates::LastError();
    scene->DestroyImmediate(deepest);

    // One level more breaks the node limit while staying under the bracket limit: 257 levels open
    // 515 brackets, below 544.
    Write("Templates/Deep", Chain(Templates::kMaxDepth + 1));
    EXPECT_EQ(Templates::Instantiate("Templates/Deep"), nullptr);
    EXPECT_NE(Templates::LastError().find(": nodes nested more than 256 deep"), std::string::npos);

    // With 20001 brackets this input hits the bracket limit, so the failure is logged against the
    // file before any node is built.
    Write("Templates/Deep", Chain(10000));
    EXPECT_EQ(Templates::Instantiate("Templates/Deep"), nullptr);
    EXPECT_TRUE(log.Has(LogType::Error, "Templates/Deep: nested deeper than 544 brackets"));

    // A chain of 300 files, each nesting the next.
    for (int i = 0; i < 300; ++i)
        Write("Chain/F" + std::to_string(i),
              R"({"name": "F", "children": [{"template": "Chain/F)" + std::to_string(i + 1) + R"("}]})");
    // Gives F299 a real file to nest, so the chain is complete and depth is the sole reason for
    // failure. Each file is shallow by itself; the depth must be counted across files to be
    // caught.
    Write("Chain/F300", R"({"name": "End"})");
    EXPECT_EQ(Templates::Instantiate("Chain/F0"), nullptr);
    EXPECT_NE(Templates::LastError().find("nested more than 256"), std::string::npos);

    // 50 MB: refused by size before anything is parsed.
    std::string big = R"({"name": "Big", "tag": ")" + std::string(50 * 1024 * 1024, 'a') + R"("})";
    Write("Templates/Big", big);
    // The message needs big.size(), so it is put together before the string is cleared.
    const std::string bigError =
        "Templates/Big: Big.json is " + std::to_string(big.size()) + " bytes, over the limit of 16777216";
    big.clear();
    EXPECT_EQ(Templates::Instantiate("Templates/Big"), nullptr);
    EXPECT_TRUE(log.Has(LogType::Error, bigError));

    // Ten of ten of ten...: small files, a huge instance.
    for (int i = 0; i < 5; ++i) {
        // Joins ten references to the next file, with a comma before each one but the first.
        std::string children;
        for (int k = 0; k < 10; ++k)
            children +=
                std::string(k ? "," : "") + R"({"template": "Fan/L)" + std::to_string(i + 1) + R"("})";
        Write("Fan/L" + std::to_string(i), R"({"name": "L", "children": [)" + children + "]}");
    }
    // The files multiply out to 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111 objects, over the
    // cap of 100000, although the tree is merely five levels deep and no single file is large.
    Write("Fan/L5", R"({"name": "Leaf"})");
    size_t roots = scene->Roots().size();
    EXPECT_EQ(Templates::Instantiate("Fan/L0"), nullptr);
    EXPECT_NE(Templates::LastError().find("more than 100000 objects in one instance"), std::string::npos);
    // The cap is reached partway through a large tree, so this checks that no partial instance
    // stays behind as a root.
    EXPECT_EQ(scene->Roots().size(), roots);
}

TEST_F(TemplateTest, CanInstantiateRunsNoCallbacksAndKeepsTheCurrentScene) {
    Write("Templates/Enemy", kEnemy);
    // The asset must exist for the answer to be true, because a missing one makes the "text" field
    // an error.
    dir.Write("Texts/Hello.txt", "hello");
    EXPECT_TRUE(Templates::CanInstantiate("Templates/Enemy"));
    EXPECT_TRUE(Probe::events.empty());
    EXPECT_EQ(Scene::Current(), scene.get());
    EXPECT_TRUE(scene->Roots().empty());
    EXPECT_FALSE(Templates::CanInstantiate("Templates/Missing"));
}

TEST_F(TemplateTest, InstantiateNamedKeepsTheTemplateName) {
    Write("Scenes/Main", R"({"name": "Main", "children": [{"name": "Camera"}]})");
    auto tmpl = Resources::Load<Template>("Scenes/Main");
    ASSERT_NE(tmpl, nullptr);
    SceneObject* main = Templates::InstantiateNamed(*tmpl, nullptr, false);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Name(), "Main");
    // A search from the scene includes the root's name in the path, so "Main/Camera" would not
    // match if the root were called "Main(Clone)".
    EXPECT_EQ(scene->Find("Main/Camera"), &main->Children()[0]->GetTransform().Object());
    // The same loaded Template serves a second time, so building an instance does not use it up.
    // The ordinary call adds the suffix.
    EXPECT_EQ(Templates::Instantiate(*tmpl)->Name(), "Main(Clone)");
}

}  // namespace
}  // namespace engine
