#pragma once
// LayerMask: a bit set of the 32 physics layers, with lookups by layer name.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }

    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    /// Every layer except "Ignore Raycast" (2): what queries use when given no mask.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

    /// Mask of the named layers. An unknown name logs an error and adds nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
    /// Layer index of `name`, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of `layer` ("" for an unnamed or out-of-range layer).
    static std::string LayerToName(int layer);
    /// Mask with only `layer` set (0 for an out-of-range layer).
    static constexpr uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
};

}  // namespace engine
