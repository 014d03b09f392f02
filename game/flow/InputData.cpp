/*
 * Converts finger tracks between InputData lists and JSON text, and writes them to files. Reading
 * goes from TrackFromJson to ReadInputData for each sample; writing goes from WriteTrack through
 * TrackToJson to ToJson. Readers report a problem as text, where an empty string means success.
 */
#include "game/flow/InputData.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {

// Members may be left out and then keep the value in `out`: {"time": 1.5} read into a new sample
// gives position 0 and the pointer up. An error can leave `out` partly changed.
std::string ReadInputData(const nlohmann::json& j, InputData& out) {
    if (!j.is_object()) return "expected {\"time\": ..., \"pos\": [x, y, z], \"pointerDown\": ...}";
    for (auto& [key, value] : j.items()) {
        if (key == "time") {
            if (!value.is_number() || !std::isfinite(value.get<double>())) return "time: expected a number";
            out.time = value.get<float>();
        } else if (key == "pos") {
            if (!value.is_array() || value.size() != 3) return "pos: expected [x, y, z]";
            for (int k = 0; k < 3; ++k) {
                if (!value[k].is_number() || !std::isfinite(value[k].get<double>()))
                    return "pos: expected three numbers";
                out.pos[k] = value[k].get<float>();
            }
        } else if (key == "pointerDown") {
            if (!value.is_boolean()) return "pointerDown: expected true or false";
            out.pointerDown = value.get<bool>();
        } else {
            return "unknown member '" + key + "' (use time, pos, pointerDown)";
        }
    }
    return {};
}

nlohmann::json ToJson(const InputData& s) {
    // Positions to 0.1 mm; the time exactly, so a replay meets each sample in the frame it was taken.
    auto round = [](float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; };
    return {{"time", s.time},
            {"pos", {round(s.pos.x), round(s.pos.y), round(s.pos.z)}},
            {"pointerDown", s.pointerDown}};
}

std::string TrackToJson(const std::vector<InputData>& track) {
    std::string out = "[";
    for (size_t i = 0; i < track.size(); ++i) out += (i ? ",\n " : "\n ") + ToJson(track[i]).dump();
    out += track.empty() ? "]\n" : "\n]\n";
    return out;
}

bool TrackFromJson(const std::string& text, std::vector<InputData>& track, std::string& error) {
    // The false argument makes bad text come back as a discarded value instead of an exception.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        error = "expected a JSON array of samples";
        return false;
    }
    // Samples gather in a local list, so a bad one leaves the caller's `track` as it was.
    std::vector<InputData> out;
    for (size_t i = 0; i < j.size(); ++i) {
        InputData sample;
        std::string e = ReadInputData(j[i], sample);
        if (!e.empty()) {
            error = "sample " + std::to_string(i) + ": " + e;
            return false;
        }
        out.push_back(sample);
    }
    track = std::move(out);
    return true;
}

bool WriteTrack(const std::vector<InputData>& track, const std::filesystem::path& file,
                const std::string& who) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << TrackToJson(track);
    // Closing flushes the buffer, so the test below also catches a write that fails late, as well
    // as a file that never opened.
    out.close();
    if (!out) {
        engine::Log::Error(who + ": cannot write the track to " + file.string() +
                           "; check the folder exists and is writable");
        return false;
    }
    engine::Log::Info(who + ": wrote " + std::to_string(track.size()) + " samples to " + file.string());
    return true;
}

}  // namespace game
