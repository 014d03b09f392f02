// Animation clips (.anim.json): a clip only with rising key times, events inside it, finite samples.

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "tests/fuzz/FuzzSupport.h"

// Parses the input as an animation clip and, when one comes back, checks its length, its events
// and then its curves. Each curve is also sampled inside and outside the clip's time range.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto clip = engine::ParseAnimationClip(std::string(fuzz::Text(data, size)), "Fuzz", error);
    // Both sides are turned into bools, so this fails when clip and error are both present and
    // also when both are missing.
    FUZZ_CHECK(!clip == !error.empty(), "a clip comes back exactly when there is no error");
    if (!clip) return 0;
    FUZZ_CHECK(std::isfinite(clip->length) && clip->length >= 0, "the length is finite and not negative");
    // Starting at 0 also rules out a negative time on the first event; equal times are allowed.
    float previous = 0;
    for (const auto& e : clip->events) {
        FUZZ_CHECK(e.time >= previous && e.time <= clip->length, "events sorted and inside the clip");
        previous = e.time;
    }
    for (const auto& curve : clip->curves) {
        FUZZ_CHECK(!curve.times.empty(), "every curve has keys");
        for (size_t i = 1; i < curve.times.size(); ++i)
            FUZZ_CHECK(curve.times[i] >= curve.times[i - 1], "key times rise");
        // For a clip of length 2 the samples fall at -1, 0, 0.74, 2 and 3, so times before the
        // start and past the end must give finite values too.
        for (float t : {-1.0f, 0.0f, clip->length * 0.37f, clip->length, clip->length + 1}) {
            glm::vec3 v = curve.SampleVector(t);
            FUZZ_CHECK(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z), "finite samples");
            glm::quat q = curve.SampleRotation(t);
            FUZZ_CHECK(std::isfinite(q.w) && std::isfinite(q.x), "finite rotation samples");
        }
    }
    return 0;
}
