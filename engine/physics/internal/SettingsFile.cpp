/*
 * Joins the path to the asset root fixed at build time and reads the whole file into a string.
 */
#include "engine/physics/internal/SettingsFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::internal {

std::optional<std::string> ReadSettingsFile(std::string_view pathWithExtension) {
    std::filesystem::path file = std::filesystem::path(FISTFUL_SOURCE_ASSETS) / std::string(pathWithExtension);
    // Binary mode keeps line endings as stored.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("PhysicsSettings: cannot read '" + std::string(pathWithExtension) +
                   "' below the resource root; using the built-in layer settings");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file yields an empty string, not nullopt.
    text << in.rdbuf();
    return text.str();
}

}  // namespace engine::internal
