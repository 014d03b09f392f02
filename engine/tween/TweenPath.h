#pragma once
// Path curves for path tweens: straight or Catmull-Rom segments, walked at constant speed through an
// arc-length table.

#include <glm/glm.hpp>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tweenpath {

/// Fills `lengths` with the cumulative length at each of `resolution` samples per segment of `points`
/// (at least two points; a closed path repeats its first point at the end).
void Build(const std::vector<glm::vec3>& points, PathType type, bool closed, int resolution,
           std::vector<float>& lengths);
/// The point at fraction `p` (0..1) of the path's length.
glm::vec3 PointAt(const std::vector<glm::vec3>& points, const std::vector<float>& lengths, PathType type,
                  bool closed, int resolution, float p);

}  // namespace engine::tweenpath
