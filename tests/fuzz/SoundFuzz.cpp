// Sound files (.wav, .ogg): a clip only with 1 or 2 channels, a sane rate and whole frames.

#include "engine/audio/AudioClip.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto clip = engine::DecodeAudioClip(std::span(data, size), "Fuzz", error);
    FUZZ_CHECK(!clip == !error.empty(), "a clip comes back exactly when there is no error");
    if (!clip) return 0;
    FUZZ_CHECK(clip->channels == 1 || clip->channels == 2, "mono or stereo");
    FUZZ_CHECK(clip->frequency > 0, "a positive sample rate");
    FUZZ_CHECK(clip->samples.size() % clip->channels == 0, "whole frames");
    return 0;
}
