#pragma once
// Appends one JSON object per line to a file in the data directory (the stand-ins' record of traffic).
// A file that reaches its size cap is rotated, as log files are: "analytics.jsonl" becomes
// "analytics.1.jsonl", an older "analytics.1.jsonl" becomes "analytics.2.jsonl", and so on up to
// kJsonLinesKept rotated files; the oldest is dropped. Readers that want the whole record read the
// rotated files from the highest number down, then the live file: every line stays whole and in order.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace kit {

/// Rotated files kept beside the live one.
constexpr int kJsonLinesKept = 3;
/// The live file's default cap, in bytes: about 20,000 events.
constexpr uintmax_t kJsonLinesCapBytes = uintmax_t(4) << 20;

/// Appends `line` to App::DataDirectory()/fileName, rotating the file first when the line would take
/// it past the cap; a write failure is logged once per file and otherwise ignored (losing a traffic
/// record must not disturb the game).
void AppendJsonLine(std::string_view fileName, const nlohmann::ordered_json& line);

/// The name of rotated file `n` (1 = the newest) of `fileName`: "analytics.jsonl", 2 -> "analytics.2.jsonl".
std::string RotatedJsonLinesName(std::string_view fileName, int n);

/// Sets the cap of every live file in bytes (tests use small ones); returns the previous cap.
uintmax_t SetJsonLinesCap(uintmax_t bytes);

}  // namespace kit
