#pragma once
// Built-in shader sources (internal). Written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00: the device prepends the matching #version line and precision statements.

#include <string_view>

namespace engine::shaders {

struct Source {
    std::string_view name, vertex, fragment;
};

/// Sources by shader name ("Toon", "Unlit", "Sky", "Particles", "Lines", "UI", "ShadowDepth",
/// "Compose"); null for unknown names.
const Source* Find(std::string_view name);

}  // namespace engine::shaders
