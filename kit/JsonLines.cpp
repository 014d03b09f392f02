/*
 * Appends records to a file, one per line, under a lock so that lines from several threads do not
 * interleave.
 */
#include "kit/JsonLines.h"

#include <fstream>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace kit {

void AppendJsonLine(std::string_view fileName, const nlohmann::ordered_json& line) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    std::lock_guard lock(mutex);
    const auto& dir = engine::App::DataDirectory();
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    auto path = dir / fileName;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Invalid UTF-8 is replaced here, as the strict handler would throw.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out.flush();
    // The insertion succeeds once per name, so repeated failures log a single error.
    if (!out && reported.insert(std::string(fileName)).second)
        engine::Log::Error("Could not append to " + path.string() +
                           ": check that the data directory is writable");
}

}  // namespace kit
