#pragma once
// Mipmap levels built on the CPU. The GL driver's own glGenerateMipmap costs a shader compile on
// software rasterisers (200 ms on the first call), which start-up cannot afford.

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// The next mip level of an RGBA8 image: max(1, w/2) x max(1, h/2), each texel a bilinear sample
/// at its centre (the four-texel mean on even sides), weights in 1/256 steps, rounded half up, rows
/// first — what a GL blit with linear filtering makes. `w`/`h` become the new level's size.
std::vector<uint8_t> NextMipLevel(std::span<const uint8_t> rgba, int& w, int& h);

}  // namespace engine
