#pragma once
// Registration of the tool components that level templates and scenes may name.

namespace tools {

/// Cinema::Cursor.
void RegisterToolTypes();

}  // namespace tools
