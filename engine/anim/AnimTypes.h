#pragma once
// Animation asset loaders (".anim.json" clips, ".controller.json" controllers) and the Animator's
// template fields. Call RegisterAnimTypes() once at start-up.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

void RegisterAnimTypes();

/// An empty clip named `name`: what a clip file that fails to load plays as (bones keep their pose).
std::shared_ptr<AnimationClip> RestPoseClip(std::string name);
/// A controller with one state that plays no clip: what a controller file that fails to load becomes.
std::shared_ptr<AnimatorController> RestPoseController(std::string name);

/// Every clip directly in resource folder `folder` ("Animations"), sorted by path; broken ones are
/// logged and come as rest-pose clips.
std::vector<std::shared_ptr<const AnimationClip>> LoadAllClips(std::string_view folder);

}  // namespace engine
