#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

TEST(AnimationClip, ParsesCurvesLoopAndEvents) {
    std::string error;
    // No length is given, so it comes from the latest key of all the curves: 1 s from the
    // rotation, not 0.5 s from the position. The events are written in reverse order on purpose,
    // to show that parsing sorts them by time.
    auto clip = ParseAnimationClip(R"({"loop": true,
        "curves": [{"path": "Hips/Spine", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
                   {"path": "Hips", "property": "position", "keys": [[0, [0, 1, 0]], [0.5, [0, 2, 0]]]}],
        "events": [{"time": 0.75, "function": "Step"}, {"time": 0.25, "function": "Impulse", "arg": 3}]})",
                                   "Walk", error);
    // Stops here on failure, since the checks below dereference the clip.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "Walk");
    EXPECT_TRUE(clip->loop);
    EXPECT_FLOAT_EQ(clip->length, 1.0f) << "the last key sets the length";
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].function, "Impulse") << "events are kept in time order";
    // std::get throws if the variant holds another type, so this also checks that a whole number
    // stays an int and does not become a float.
    EXPECT_EQ(std::get<int>(clip->events[0].arg), 3);

    const AnimationCurve& rot = clip->curves[0];
    // The turn is about y alone, so the quaternion's total angle equals the yaw: half way from 0
    // to 90 degrees is 45.
    float angle = glm::degrees(glm::angle(rot.SampleRotation(0.5f)));
    EXPECT_NEAR(angle, 45, 0.01f);
    EXPECT_NEAR(glm::degrees(glm::angle(rot.SampleRotation(5))), 90, 0.01f) << "held after the last key";
    const AnimationCurve& pos = clip->curves[1];
    // Half way between the keys at 0 and 0.5 s, so y is half way from 1 to 2.
    EXPECT_FLOAT_EQ(pos.SampleVector(0.25f).y, 1.5f);
    // A time before the first key gives the first key's value.
    EXPECT_FLOAT_EQ(pos.SampleVector(-1).y, 1.0f);
}

TEST(AnimationClip, MalformedClipsNameTheProblem) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row breaks one rule. The key at 0.5 s after one at 1 s is reported as key 1, because
    // indices count from zero. An event at 2 s lies outside a clip of length 1. The values 1e300
    // and -1e39 are valid JSON and fit a double, but exceed the largest float, about 3.4e38, so
    // they must be refused before they are narrowed to infinity.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"curves": [{"property": "colour", "keys": [[0, [0, 0, 0]]]}]})",
         "curves[0]: \"property\": expected one of rotation, position, scale"},
        {R"({"curves": [{"property": "scale", "keys": [[1, [1, 1, 1]], [0.5, [2, 2, 2]]]}]})",
         "curves[0]: key 1: times must be finite, 0 or more, and rising"},
        {R"({"curves": [{"property": "scale", "keys": [[0, [1, 1]]]}]})",
         "curves[0]: key 0: expected [seconds, [x, y, z]] with finite numbers"},
        {R"({"length": 1, "events": [{"time": 2, "function": "Late"}]})",
         "events[0]: \"time\" must lie within the clip (0..1.000000 s)"},
        {R"({"events": [{"time": 0}]})",
         "events[0]: expected {\"time\": seconds, \"function\": \"MethodName\"}"},
        {R"({"loop": "yes"})", "\"loop\": expected true or false"},
        // Wrong types and numbers no float holds: refused, never thrown or converted.
        {R"({"curves": [{"property": 3, "keys": [[0, [0, 0, 0]]]}]})",
         "curves[0]: \"property\": expected one of rotation, position, scale"},
        {R"({"curves": [{"property": "scale", "keys": [[1e300, [1, 1, 1]]]}]})",
         "curves[0]: key 0: expected [seconds, [x, y, z]] with finite numbers"},
        {R"({"curves": [{"property": "scale", "keys": [[0, [1, -1e39, 1]]]}]})",
         "curves[0]: key 0: expected [seconds, [x, y, z]] with finite numbers"},
        {R"({"length": 1e300})", "\"length\": expected a number of seconds, 0 or more"},
        {R"({"length": 1, "events": [{"time": "soon", "function": "Hit"}]})",
         "events[0]: \"time\" must lie within the clip (0..1.000000 s)"},
        {R"({"events": [{"function": "Hit", "arg": 1e300}]})",
         "events[0]: \"arg\": expected a string, a number a float can hold, or a bool"},
    };
    for (const auto& c : cases) {
        // Declared afresh for each row, so a message left from the row before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(ParseAnimationClip(c.json, "Bad", error)) << c.json;
        // The whole text is compared, so rewording a parser message or changing how it gives the
        // index means changing the table too.
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(AnimatorController, MalformedControllersNameTheProblem) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The first rows break the meaning of a controller: no layers, a default state or parameter
    // that does not exist, a transition with nothing to hold it back. The rest put a wrong JSON
    // type, or a number too large for a float, in an otherwise valid controller. The message gives
    // the place from the outside in, such as layer, then transition, then field.
    const Case cases[] = {
        {R"({"layers": []})", "\"layers\": expected a non-empty array"},
        {R"({"layers": [{"states": [{"name": "A"}], "defaultState": "B"}]})",
         "layers[0]: \"defaultState\": no state named 'B'"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "Nope"}]}]}]})",
         "layers[0]: transitions[0]: condition on unknown parameter 'Nope'"},
        {R"({"layers": [{"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]}]})",
         "layers[0]: transitions[0]: needs conditions or an \"exitTime\", or it would fire every frame"},
        {R"({"parameters": [{"name": "x", "type": "Vector"}], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters: each needs a \"name\" and a \"type\" of Float, Int, Bool or Trigger"},
        // Wrong types: refused with the field named, never thrown.
        {R"({"parameters": ["Speed"], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters: each needs a \"name\" and a \"type\" of Float, Int, Bool or Trigger"},
        {R"({"parameters": [{"name": 3, "type": "Bool"}], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters: each needs a \"name\" and a \"type\" of Float, Int, Bool or Trigger"},
        {R"({"parameters": [{"name": "x", "type": "Float", "default": "fast"}], "layers": [{"states": [{"name": "A"}]}]})",
         "parameters: \"x\": \"default\" must be a number or true/false"},
        {R"({"layers": [{"name": 3, "states": [{"name": "A"}]}]})", "layers[0]: \"name\": expected a string"},
        {R"({"layers": [{"states": [{"name": "A", "clip": 7}]}]})",
         "layers[0]: states[0]: \"clip\": expected a string (a clip slot name)"},
        {R"({"layers": [{"states": [{"name": "A", "speed": 1e300}]}]})",
         "layers[0]: states[0].speed: expected a number"},
        {R"({"layers": [{"states": [{"name": "A"}], "defaultState": ["A"]}]})",
         "layers[0]: \"defaultState\": expected a string"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": 0, "exitTime": 1}]}]})",
         "layers[0]: transitions[0]: \"to\": expected a string"},
        {R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "exitTime": 1, "canTransitionToSelf": "yes"}]}]})",
         "layers[0]: transitions[0]: \"canTransitionToSelf\": expected true or false"},
        {R"({"parameters": [{"name": "p", "type": "Bool"}], "layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": ["p"]}]}]})",
         "layers[0]: transitions[0]: each condition must be {\"parameter\": ..., \"mode\": ...}"},
        {R"({"parameters": [{"name": "p", "type": "Bool"}], "layers": [{"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "p", "mode": 1}]}]}]})",
         "layers[0]: transitions[0]: condition \"mode\": expected a string"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The clip lookup may be null here because no row has a "clips" section to resolve.
        EXPECT_FALSE(ParseAnimatorController(c.json, "Bad", nullptr, error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST(AnimAssets, LoadersReadClipsAndControllersFromTheResourceRoot) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time on one machine out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("fistful_anim_" + std::to_string(::getpid()));
    fs::create_directories(root / "Animations");
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // loaders find the complete file.
    auto write = [&](const char* name, const char* text) {
        std::ofstream(root / "Animations" / name) << text;
    };
    write(
        "Walk.anim.json",
        R"({"loop": true, "curves": [{"path": "", "property": "position", "keys": [[0, [0,0,0]], [1, [0,0,1]]]}]})");
    write("Idle.anim.json", R"({"curves": [{"property": "scale", "keys": [[0.5, [1,1,1]]]}]})");
    // The broken clip and the broken controller share the name Broken. The requested type decides
    // which of the two extensions is read.
    write("Broken.anim.json", R"({"curves": 3})");
    write("Broken.controller.json", R"({"layers": [{"name": 3, "states": [{"name": "A"}]}]})");
    write("Enemy.controller.json",
          R"({"clips": {"Default": "Animations/Walk"}, "layers": [{"states": [{"name": "Default"}]}]})");
    Resources::SetRoot(root);
    RegisterAnimTypes();
    // Must exist before the first load, or the errors checked below would not be captured.
    LogCapture log;
    // Asset paths are relative to the root and leave out the extension. Loading the controller
    // also loads the clip that its Default slot names.
    auto controller = Resources::Load<AnimatorController>("Animations/Enemy");
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->Clip("Default"));
    EXPECT_EQ(controller->Clip("Default")->name, "Walk");
    auto all = LoadAllClips("Animations");
    // The three .anim.json files count and the controllers in the same folder do not. The clips
    // come back in order of name, although they were written as Walk, Idle, Broken.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name, "Broken");
    EXPECT_TRUE(all[0]->curves.empty()) << "a broken clip plays as an empty one: the rest pose";
    EXPECT_EQ(all[1]->name, "Idle");
    EXPECT_EQ(all[2]->name, "Walk");
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "AnimationClip 'Animations/Broken' (Broken.anim.json): \"curves\": expected an array; it "
                "plays as an empty clip (rest pose) until the file is fixed"));

    // A broken controller becomes one that holds the rest pose; the animator keeps running on it.
    log.Clear();
    // The log was cleared just before, so the count of one further down covers this load alone:
    // the broken controller is reported a single time.
    auto broken = Resources::Load<AnimatorController>("Animations/Broken");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(
        log.Has(LogType::Error,
                "AnimatorController 'Animations/Broken' (Broken.controller.json): layers[0]: \"name\": "
                "expected a string; the animator holds the rest pose until the file is fixed"));
    EXPECT_EQ(log.Count(LogType::Error), 1);

    // Templates set the animator's controller, speed and humanoid map by name.
    RegisterAssetTypes();
    // Instantiate is given no scene as an argument; this one is set up before the first call and
    // lives until the test ends.
    Scene scene;
    // The controller is named by its asset path, and the humanoid entry gives a bone path relative
    // to the template's root object.
    Template t{"Templates/Enemy",
               nlohmann::json::parse(R"({"name": "Enemy", "components": [{"type": "Animator",
        "controller": {"asset": "Animations/Enemy"}, "speed": 1.5, "humanoid": {"Head": "Hips/Head"}}],
        "children": [{"name": "Hips", "children": [{"name": "Head"}]}]})")};
    SceneObject* enemy = Templates::Instantiate(t);
    ASSERT_TRUE(enemy);
    auto* animator = enemy->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->speed, 1.5f);
    // Compares pointers, not contents: the template must receive the same controller object that
    // Load returned earlier, not a second copy parsed from the file.
    EXPECT_EQ(animator->Controller(), controller);
    EXPECT_EQ(animator->CurrentStateName(), "Default");
    ASSERT_TRUE(animator->GetBoneTransform(HumanBodyBones::Head));
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head)->Object().Name(), "Head");
    Template rest{"Templates/Rest",
                  nlohmann::json::parse(R"({"name": "Rest", "components": [{"type": "Animator",
        "controller": {"asset": "Animations/Broken"}}], "children": [{"name": "Hips"}]})")};
    SceneObject* still = Templates::Instantiate(rest);
    ASSERT_TRUE(still) << "a broken controller does not stop the template";
    auto* restAnimator = still->GetComponent<Animator>();
    Transform& hips = *still->GetTransform().Find("Hips");
    // Moves the bone away from the origin, so that an animator writing a default pose would be
    // noticed.
    hips.SetLocalPosition({0, 1, 0});
    // Nothing declares a parameter of this name. Game code keeps sending its triggers to an
    // animator whose controller is broken, and that must do no harm.
    restAnimator->SetTrigger("Punch");
    restAnimator->Update(0.5f);
    EXPECT_EQ(hips.LocalPosition(), glm::vec3(0, 1, 0)) << "nothing moves the bones";
    // An unknown bone name is treated more strictly than a broken controller: the component's data
    // cannot be applied, so the whole template is refused with a null result.
    Template bad{
        "Templates/Bad",
        nlohmann::json::parse(R"({"components": [{"type": "Animator", "humanoid": {"Tail": "T"}}]})")};
    EXPECT_FALSE(Templates::Instantiate(bad));
    EXPECT_TRUE(log.HasContaining(LogType::Error, "unknown humanoid bone 'Tail'"));
    // The Resources root still points to this deleted folder, so a test that loads assets has to
    // set its own root first, as the next one does.
    fs::remove_all(root);
}

TEST(AnimAssets, TheGamesClipsAndControllersAllLoad) {
    Resources::SetRoot(FISTFUL_SOURCE_ASSETS);
    RegisterAnimTypes();
    LogCapture log;
    auto clips = LoadAllClips("Animations");
    // Comparing with the listing shows that no clip was skipped. It cannot show that the clips are
    // sound, because a broken one is returned as an empty clip and counts as well.
    EXPECT_EQ(clips.size(), Resources::List<AnimationClip>("Animations").size());
    // Without this, an empty or misplaced folder would pass the test.
    EXPECT_GE(clips.size(), 1u);
    for (const auto& path : Resources::List<AnimatorController>("Animations")) {
        auto controller = Resources::Load<AnimatorController>(path);
        ASSERT_TRUE(controller) << path;
        // A slot whose clip could not be found would hold null; the message names the controller
        // and the slot.
        for (const auto& [slot, clip] : controller->clips) EXPECT_TRUE(clip) << path << " slot " << slot;
    }
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

}  // namespace
}  // namespace engine
