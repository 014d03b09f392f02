#pragma once
// Reads a settings file below the resource root. Kept apart so the reader can move to Resources.

#include <optional>
#include <string>
#include <string_view>

namespace engine::internal {

/// The text of `pathWithExtension` below the resource root; nullopt (with an error log) when unreadable.
std::optional<std::string> ReadSettingsFile(std::string_view pathWithExtension);

}  // namespace engine::internal
