#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<const AnimationClip> LoadClip(const std::filesystem::path& file, const std::string& path) {
    std::string error;
    auto text = Resources::ReadFile(file, Resources::kMaxTextBytes, error);
    std::shared_ptr<AnimationClip> clip;
    if (text) clip = ParseAnimationClip(*text, NameOf(path), error);
    if (!clip) Log::Error("AnimationClip '" + path + "': " + error);
    return clip;
}

std::shared_ptr<const AnimatorController> LoadController(const std::filesystem::path& file,
                                                         const std::string& path) {
    std::string error;
    auto text = Resources::ReadFile(file, Resources::kMaxTextBytes, error);
    std::shared_ptr<AnimatorController> controller;
    if (text)
        controller = ParseAnimatorController(
            *text, NameOf(path), [](const std::string& clip) { return Resources::Load<AnimationClip>(clip); },
            error);
    if (!controller) Log::Error("AnimatorController '" + path + "': " + error);
    return controller;
}

}  // namespace

void RegisterAnimTypes() {
    Resources::RegisterLoader<AnimationClip>({".anim.json"}, LoadClip, true);
    Resources::RegisterLoader<AnimatorController>({".controller.json"}, LoadController);
    TypeBuilder<Animator>("Animator")
        .Field("speed", &Animator::speed)
        .CustomField("controller",
                     [](Animator& a, const nlohmann::json& j, BindContext&) -> std::string {
                         std::string path;
                         if (j.is_object() && j.contains("asset") && j["asset"].is_string())
                             path = j["asset"].get<std::string>();
                         else if (j.is_string())
                             path = j.get<std::string>();
                         else if (j.is_null()) {
                             a.SetController(nullptr);
                             return {};
                         } else
                             return "expected {\"asset\": \"Animations/Controller\"}";
                         if (std::string why = Resources::CheckPath(path); !why.empty()) return why;
                         auto controller = Resources::Load<AnimatorController>(path);
                         if (!controller) return "controller '" + path + "' could not be loaded";
                         a.SetController(controller);
                         return {};
                     })
        .CustomField("humanoid", [](Animator& a, const nlohmann::json& j, BindContext&) -> std::string {
            if (!j.is_object()) return "expected an object of bone name: path";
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

std::vector<std::shared_ptr<const AnimationClip>> LoadAllClips(std::string_view folder) {
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    for (const auto& path : Resources::List<AnimationClip>(folder))
        if (auto clip = Resources::Load<AnimationClip>(path)) clips.push_back(std::move(clip));
    return clips;
}

}  // namespace engine
