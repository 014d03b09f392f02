#pragma once
// Animation asset loaders (".anim.json" clips, ".controller.json" controllers) and the Animator's
// template fields. Call RegisterAnimTypes() once at start-up.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

void RegisterAnimTypes();

/// Every clip directly in resource folder `folder` ("Animations"), sorted by path; unreadable ones
/// are logged and left out.
std::vector<std::shared_ptr<const AnimationClip>> LoadAllClips(std::string_view folder);

}  // namespace engine
