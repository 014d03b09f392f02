#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/AudioDevice.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

AudioClip::~AudioClip() {
    if (buffer_) AudioDevice::Get().DeleteBuffer(buffer_);
}

uint32_t AudioClip::Buffer() const {
    if (!buffer_) buffer_ = AudioDevice::Get().CreateBuffer(*this);
    return buffer_;
}

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
// The decoder's working memory for one stream (a typical stream needs about 150 KB).
constexpr size_t kMaxOggArenaBytes = size_t(32) << 20;
// Sample rates played, in Hz, for WAV and Ogg alike.
constexpr int kMinRate = 1000, kMaxRate = 384000;
// Ten minutes of 48 kHz stereo: more is no sound effect or music track of this game.
constexpr size_t kMaxDecodedSamples = size_t(10) * 60 * 48000 * 2;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

int16_t ToPcm16(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::memcpy(&f, p, 4);
        if (!std::isfinite(f)) f = 0;
        return static_cast<int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, f)) * 32767.0f));
    }
    switch (bits) {
        case 8:
            return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
        case 16:
            return static_cast<int16_t>(U16(p));
        case 24:
            return static_cast<int16_t>(p[1] | (p[2] << 8));
        default:
            return static_cast<int16_t>(p[2] | (p[3] << 8));
    }
}

std::shared_ptr<AudioClip> DecodeWav(std::span<const uint8_t> b, const std::string& name,
                                     std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    int format = 0, channels = 0, rate = 0, bits = 0, align = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        size_t size = U32(chunk + 4);
        size_t body = pos + 8;
        if (size > b.size() - body) size = b.size() - body;  // a truncated last chunk keeps what is there
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = static_cast<int>(U32(chunk + 12));
            align = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == 0xFFFE && size >= 40) format = U16(chunk + 32);  // extensible: the sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        pos = body + size + (size & 1);
    }
    if (!format) {
        error = "no \"fmt \" chunk";
        return nullptr;
    }
    bool isFloat = format == 3;
    if ((format != 1 && !isFloat) || (isFloat && bits != 32) ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        error = "unsupported WAV encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                " bits); use PCM 8/16/24/32-bit or 32-bit float";
        return nullptr;
    }
    if (channels < 1 || channels > 2) {
        error = std::to_string(channels) + " channels; only mono and stereo are played";
        return nullptr;
    }
    if (rate < kMinRate || rate > kMaxRate || align != channels * bits / 8) {
        error = "inconsistent WAV header (rate " + std::to_string(rate) + ", block " + std::to_string(align) +
                ")";
        return nullptr;
    }
    if (!data) {
        error = "no \"data\" chunk";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = channels;
    clip->frequency = rate;
    size_t frames = dataSize / align;
    clip->samples.resize(frames * channels);
    int bytes = bits / 8;
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = ToPcm16(data + i * bytes, bits, isFloat);
    return clip;
}

/// The first `count` packets of an Ogg stream, each cut off at `maxBytes`; where the stream ends inside
/// a packet, the last one is the part that is there.
std::vector<std::vector<uint8_t>> OggPackets(std::span<const uint8_t> b, size_t count, size_t maxBytes) {
    std::vector<std::vector<uint8_t>> packets(1);
    size_t pos = 0;
    while (packets.size() <= count && pos + 27 <= b.size() && std::memcmp(b.data() + pos, "OggS", 4) == 0) {
        size_t segments = b[pos + 26];
        size_t body = pos + 27 + segments;
        for (size_t s = 0; s < segments && body <= b.size() && packets.size() <= count; ++s) {
            size_t length = std::min<size_t>(b[pos + 27 + s], b.size() - body);
            std::vector<uint8_t>& p = packets.back();
            size_t kept = std::min(length, maxBytes - std::min(maxBytes, p.size()));
            p.insert(p.end(), b.data() + body, b.data() + body + kept);
            body += length;
            if (b[pos + 27 + s] < 255) packets.emplace_back();  // a short segment ends the packet
        }
        pos = body;
    }
    if (packets.back().empty() || packets.size() > count) packets.pop_back();
    return packets;
}

/// Whether the comment header (the stream's second packet) holds no length that runs past its end.
/// The decoder trusts those lengths, and a damaged one makes it write outside its memory.
bool CommentHeaderFits(std::span<const uint8_t> b) {
    std::vector<std::vector<uint8_t>> packets = OggPackets(b, 2, size_t(1) << 24);
    if (packets.size() < 2) return true;  // too short to be played; the decoder refuses it itself
    const std::vector<uint8_t>& p = packets[1];
    if (p.size() < 7 || p[0] != 3) return true;  // not a comment header: the decoder refuses it
    size_t at = 7;
    auto length = [&](uint64_t& out) {
        if (at + 4 > p.size()) return false;
        out = U32(p.data() + at);
        at += 4;
        return true;
    };
    uint64_t vendor = 0, comments = 0;
    if (!length(vendor) || vendor > p.size() - at) return false;
    at += vendor;
    if (!length(comments) || comments > (p.size() - at) / 4) return false;
    for (uint64_t i = 0; i < comments; ++i) {
        uint64_t text = 0;
        if (!length(text) || text > p.size() - at) return false;
        at += text;
    }
    return true;
}

std::shared_ptr<AudioClip> DecodeOgg(std::span<const uint8_t> b, const std::string& name,
                                     std::string& error) {
    if (!CommentHeaderFits(b)) {
        error = "the Ogg Vorbis comment header is damaged (a length runs past its end)";
        return nullptr;
    }
    // Every allocation of the decoder comes from `arena`, which this function owns: the decoder's own
    // error paths then cannot leak. A stream whose set-up needs more memory is opened again with more.
    std::vector<char> arena;
    stb_vorbis* vorbis = nullptr;
    int openError = 0;
    for (size_t bytes = size_t(256) << 10; bytes <= kMaxOggArenaBytes && !vorbis; bytes *= 2) {
        arena.resize(bytes);
        stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
        vorbis = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &openError, &alloc);
        if (!vorbis && openError != VORBIS_outofmem) break;
    }
    if (!vorbis) {
        error = "not a readable Ogg Vorbis stream";
        return nullptr;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2) {
        stb_vorbis_close(vorbis);
        error = std::to_string(info.channels) + " channels; only mono and stereo are played";
        return nullptr;
    }
    // The rate is an unsigned field of the stream: a huge one would turn negative as an int.
    if (info.sample_rate < unsigned(kMinRate) || info.sample_rate > unsigned(kMaxRate)) {
        stb_vorbis_close(vorbis);
        error = "a sample rate of " + std::to_string(info.sample_rate) + " Hz; " + std::to_string(kMinRate) +
                ".." + std::to_string(kMaxRate) + " are played";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = info.channels;
    clip->frequency = static_cast<int>(info.sample_rate);
    short chunk[4096];
    for (;;) {
        int frames = stb_vorbis_get_samples_short_interleaved(vorbis, info.channels, chunk, 4096);
        if (frames <= 0) break;
        clip->samples.insert(clip->samples.end(), chunk, chunk + static_cast<size_t>(frames) * info.channels);
        if (clip->samples.size() > kMaxDecodedSamples) {
            stb_vorbis_close(vorbis);
            error = "the stream decodes to more than " + std::to_string(kMaxDecodedSamples) + " samples";
            return nullptr;
        }
    }
    stb_vorbis_close(vorbis);
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeAudioClip(std::span<const uint8_t> bytes, const std::string& name,
                                           std::string& error) {
    if (bytes.size() > kMaxAudioFileBytes) {
        error = "the file is larger than " + std::to_string(kMaxAudioFileBytes >> 20) + " MB";
        return nullptr;
    }
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, name, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, name, error);
    error = "neither a WAV nor an Ogg Vorbis file";
    return nullptr;
}

}  // namespace engine
