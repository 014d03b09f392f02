/*
 * Takes a light's direction from the forward axis of its transform.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }

}  // namespace engine
