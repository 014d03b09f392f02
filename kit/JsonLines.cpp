/*
 * Appends JSON records to capped files and shifts full files along a numbered chain.
 * AppendJsonLine does it all under one lock: it measures the live file, calls Rotate if the new
 * line would not fit, then writes, so lines from several threads cannot interleave.
 */
#include "kit/JsonLines.h"

#include <fstream>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace kit {
namespace {

uintmax_t cap = kJsonLinesCapBytes;

// Moves fileName to .1, .1 to .2 and so on; the last kept one is replaced.
void Rotate(const std::filesystem::path& dir, std::string_view fileName) {
    std::error_code ec;
    // Goes from the highest number down so no file overwrites one still to be moved: with three
    // kept, .2 becomes .3, then .1 becomes .2, then the live file becomes .1.
    for (int n = kJsonLinesKept - 1; n >= 1; --n) {
        auto from = dir / RotatedJsonLinesName(fileName, n);
        if (std::filesystem::exists(from, ec))
            std::filesystem::rename(from, dir / RotatedJsonLinesName(fileName, n + 1), ec);
    }
    std::filesystem::rename(dir / fileName, dir / RotatedJsonLinesName(fileName, 1), ec);
    if (ec) engine::Log::Warning("Could not rotate " + (dir / fileName).string() + ": " + ec.message());
}

}  // namespace

std::string RotatedJsonLinesName(std::string_view fileName, int n) {
    std::string name(fileName);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return name + "." + std::to_string(n);
    return name.substr(0, dot) + "." + std::to_string(n) + name.substr(dot);
}

uintmax_t SetJsonLinesCap(uintmax_t bytes) {
    uintmax_t old = cap;
    cap = bytes;
    return old;
}

void AppendJsonLine(std::string_view fileName, const nlohmann::ordered_json& line) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    const auto& dir = engine::App::DataDirectory();
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    auto path = dir / fileName;
    // Compact output keeps the record on one line, and the replace handler substitutes invalid
    // UTF-8 where dump would otherwise throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing or empty file is not rotated, so a line longer than the cap is still written. With
    // a cap of 100 and 90 bytes stored, 10 more bytes fit and 11 rotate.
    if (!ec && size > 0 && size + text.size() > cap) Rotate(dir, fileName);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text;
    out.flush();
    if (!out && reported.insert(std::string(fileName)).second)
        engine::Log::Error("Could not append to " + path.string() +
                           ": check that the data directory is writable");
}

}  // namespace kit
