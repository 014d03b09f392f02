#pragma once
// InputData: one sample of a recorded finger track, and the track's JSON form
// ([{"time": s, "pos": [x, y, z], "pointerDown": bool}, ...]) shared by level templates and
// --record-input files.

#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace game {

struct InputData {
    /// Seconds from the first press of the recording.
    float time = 0;
    /// World position of the player rig's aim target.
    glm::vec3 pos{0};
    bool pointerDown = false;

    friend bool operator==(const InputData&, const InputData&) = default;
};

/// Reads one sample; an error text naming the bad member, empty on success.
std::string ReadInputData(const nlohmann::json& j, InputData& out);
nlohmann::json ToJson(const InputData& sample);
/// A whole track as JSON text (one sample a line), and back; false with `error` set on bad text.
std::string TrackToJson(const std::vector<InputData>& track);
bool TrackFromJson(const std::string& text, std::vector<InputData>& track, std::string& error);
/// Writes a track as JSON to `file`; false, with an error log naming the file, when it cannot be
/// written. `who` starts the log lines.
[[nodiscard]] bool WriteTrack(const std::vector<InputData>& track, const std::filesystem::path& file,
                              const std::string& who);

}  // namespace game
