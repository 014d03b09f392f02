/*
 * Connects animation assets and the Animator component to the resource and reflection systems.
 * RegisterAnimTypes installs the two file loaders and the Animator's data fields, and has to run
 * before clips, controllers or animators are loaded through those systems. Binding an Animator's
 * controller loads it through Resources, and parsing that controller loads its clips the same way.
 * Content that cannot be read or parsed is logged and replaced by a rest pose object, while a bad
 * field value is reported to the binder as text.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Gives the part after the last slash: "Animations/Run" becomes "Run", and a path without a slash
// is returned whole.
std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A clip or controller file that cannot be used still loads, as a stand-in that holds the rest pose:
// the level plays, the figure stands still, and one error names the file and the field.
std::shared_ptr<const AnimationClip> LoadClip(const std::filesystem::path& file, const std::string& path) {
    std::string error;
    auto text = Resources::ReadFile(file, Resources::kMaxTextBytes, error);
    std::shared_ptr<AnimationClip> clip;
    // Parsing is skipped when reading failed, so error still holds the read failure for the log
    // line below. Either way the caller gets a usable clip, not null.
    if (text) clip = ParseAnimationClip(*text, NameOf(path), error);
    if (clip) return clip;
    Log::Error("AnimationClip '" + path + "' (" + file.filename().string() + "): " + error +
               "; it plays as an empty clip (rest pose) until the file is fixed");
    return RestPoseClip(NameOf(path));
}

// Works like LoadClip, but the parser also gets a callback that loads the clips the controller
// names. A clip file that does not parse arrives there as a rest pose clip, so it need not bring
// down the whole controller.
std::shared_ptr<const AnimatorController> LoadController(const std::filesystem::path& file,
                                                         const std::string& path) {
    std::string error;
    auto text = Resources::ReadFile(file, Resources::kMaxTextBytes, error);
    std::shared_ptr<AnimatorController> controller;
    if (text)
        controller = ParseAnimatorController(
            *text, NameOf(path), [](const std::string& clip) { return Resources::Load<AnimationClip>(clip); },
            error);
    if (controller) return controller;
    Log::Error("AnimatorController '" + path + "' (" + file.filename().string() + "): " + error +
               "; the animator holds the rest pose until the file is fixed");
    return RestPoseController(NameOf(path));
}

}  // namespace

void RegisterAnimTypes() {
    Resources::RegisterLoader<AnimationClip>({".anim.json"}, LoadClip, true);
    Resources::RegisterLoader<AnimatorController>({".controller.json"}, LoadController);
    TypeBuilder<Animator>("Animator")
        .Field("speed", &Animator::speed)
        .CustomField("controller",
                     [](Animator& a, const nlohmann::json& j, BindContext&) -> std::string {
                         // Accepts an object with an asset path, a plain string or null. An empty
                         // return value means success; other text is the reason for refusal, and
                         // the animator then keeps the controller it had.
                         std::string path;
                         if (j.is_object() && j.contains("asset") && j["asset"].is_string())
                             path = j["asset"].get<std::string>();
                         else if (j.is_string())
                             path = j.get<std::string>();
                         else if (j.is_null()) {
                             // Null clears the controller and returns at once, before the empty
                             // path could reach the path check.
                             a.SetController(nullptr);
                             return {};
                         } else
                             return "expected {\"asset\": \"Animations/Controller\"}";
                         if (std::string why = Resources::CheckPath(path); !why.empty()) return why;
                         auto controller = Resources::Load<AnimatorController>(path);
                         // A controller file with bad content does not end up here, because
                         // LoadController replaces it with a rest pose controller.
                         if (!controller) return "controller '" + path + "' could not be loaded";
                         a.SetController(controller);
                         return {};
                     })
        .CustomField("humanoid", [](Animator& a, const nlohmann::json& j, BindContext&) -> std::string {
            if (!j.is_object()) return "expected an object of bone name: path";
            // Entries are stored as they are checked, so those before a bad one stay set when an
            // error is returned. Bones not mentioned keep their earlier path.
            for (auto& [bone, path] : j.items()) {
                bool known = false;
                for (auto n : kHumanBoneNames) known |= n == bone;
                if (!known) return "unknown humanoid bone '" + bone + "'";
                if (!path.is_string()) return "bone '" + bone + "': expected a path below the animator";
                a.humanoid[bone] = path.get<std::string>();
            }
            return {};
        });
}

// The clip gets a name and no animation data, so playing it moves nothing.
std::shared_ptr<AnimationClip> RestPoseClip(std::string name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    return clip;
}

// Builds the smallest controller that can run: one layer with a single state. The state's hash is
// made from the same text as its name, so lookups by either agree.
std::shared_ptr<AnimatorController> RestPoseController(std::string name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    AnimatorLayer layer;
    layer.name = "Base";
    // The state plays a slot no controller fills, so nothing moves the bones.
    layer.states.push_back(AnimatorState{"Rest", AnimatorHash("Rest"), "", 1});
    // The layer is moved from here, so it has to be complete by this point.
    c->layers.push_back(std::move(layer));
    return c;
}

// Loads the clips listed under a folder, in the order the listing gives them. Broken clip files
// are included as rest pose clips; a path that yields null is left out, so callers need no null
// check.
std::vector<std::shared_ptr<const AnimationClip>> LoadAllClips(std::string_view folder) {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const auto& path : Resources::List<AnimationClip>(folder))
        if (auto clip = Resources::Load<AnimationClip>(path)) clips.push_back(std::move(clip));
    return clips;
}

}  // namespace engine
