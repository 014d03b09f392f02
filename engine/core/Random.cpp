/*
 * Adds a fixed step to one shared 64-bit state, scrambles the sum, and derives floats, ints and
 * sphere points from such draws. Each draw moves the state on, so extra calls shift later results.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {
// splitmix64 seeded xorshift: small, fast and identical on every platform.
uint64_t state = 0x9E3779B97F4A7C15ull;
}  // namespace

void Random::InitState(uint64_t seed) { state = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull; }

uint64_t Random::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, and dividing by 16777215 makes both 0 and 1 reachable.
float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return min + static_cast<int>(Next() % static_cast<uint64_t>(max - min));
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len = glm::length(p);
        // Redraws points near the centre, where division by the length breaks down.
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace engine
