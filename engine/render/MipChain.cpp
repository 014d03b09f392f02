/*
 * Halves an RGBA8 image with integer bilinear filtering. Taps finds, per axis, the two source
 * texels behind each destination texel; NextMipLevel blends along x, then y. Since it updates w
 * and h, repeated calls walk down the chain.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Where destination texel `i` of `dst` samples a source of `src` texels: the first tap and the
// weight of the second, in 1/256.
struct Tap {
    int a, b, weight;
};

std::vector<Tap> Taps(int src, int dst) {
    std::vector<Tap> taps(static_cast<size_t>(dst));
    for (int i = 0; i < dst; ++i) {
        // Centres sit at half texels: 5 to 2 gives u = 0.75 for i = 0, so texels 0 and 1 with
        // weight 192.
        double u = (i + 0.5) * src / dst - 0.5;
        double first = std::floor(u);
        int a = static_cast<int>(first);
        int w = static_cast<int>(std::lround((u - first) * 256));
        if (w == 256) {
            ++a;
            w = 0;
        }
        taps[static_cast<size_t>(i)] = {std::clamp(a, 0, src - 1), std::clamp(a + 1, 0, src - 1), w};
    }
    return taps;
}

// Adding 128 before the shift rounds half up: Lerp(0, 1, 128) is 1.
inline int Lerp(int a, int b, int w) { return a + (((b - a) * w + 128) >> 8); }

}  // namespace

std::vector<uint8_t> NextMipLevel(std::span<const uint8_t> rgba, int& w, int& h) {
    const int sw = w, sh = h;
    const int dw = std::max(1, sw / 2), dh = std::max(1, sh / 2);
    std::vector<uint8_t> out(size_t(dw) * dh * 4);
    // Short input yields a zeroed level and leaves w and h unchanged.
    if (rgba.size() < size_t(sw) * sh * 4) return out;
    const std::vector<Tap> xs = Taps(sw, dw), ys = Taps(sh, dh);
    const size_t row = size_t(sw) * 4;
    uint8_t* o = out.data();
    for (const Tap& y : ys) {
        const uint8_t* r0 = rgba.data() + size_t(y.a) * row;
        const uint8_t* r1 = rgba.data() + size_t(y.b) * row;
        for (const Tap& x : xs) {
            const size_t a = size_t(x.a) * 4, b = size_t(x.b) * 4;
            for (size_t c = 0; c < 4; ++c) {
                int top = Lerp(r0[a + c], r0[b + c], x.weight);
                int bottom = Lerp(r1[a + c], r1[b + c], x.weight);
                *o++ = static_cast<uint8_t>(Lerp(top, bottom, y.weight));
            }
        }
    }
    w = dw;
    h = dh;
    return out;
}

}  // namespace engine
