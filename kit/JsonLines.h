#pragma once
// Appends one JSON object per line to a file in the data directory (the stand-ins' record of traffic).

#include <nlohmann/json.hpp>
#include <string_view>

namespace kit {

/// Appends `line` to App::DataDirectory()/fileName; a write failure is logged once per file and
/// otherwise ignored (losing a traffic record must not disturb the game).
void AppendJsonLine(std::string_view fileName, const nlohmann::ordered_json& line);

}  // namespace kit
