#pragma once
// Random: one seedable generator for the whole game (--seed makes runs repeatable).

#include <cstdint>
#include <glm/vec3.hpp>

namespace engine {

class Random {
  public:
    /// Restarts the shared generator: the same seed gives the same sequence (tests, replays).
    static void InitState(uint64_t seed);
    /// Uniform in [0, 1].
    static float Value();
    /// Uniform float in [min, max].
    static float Range(float min, float max);
    /// Uniform int in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    /// Uniform point inside the unit sphere.
    static glm::vec3 InsideUnitSphere();
    /// Uniform direction (length 1).
    static glm::vec3 OnUnitSphere();
    /// Raw 64-bit draw, for code that needs its own stream (salts, ids).
    static uint64_t Next();
};

}  // namespace engine
