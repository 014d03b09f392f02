#pragma once
// Registration of the tool components that level templates and scenes may name.

namespace tools {

/// Cinema::Cursor, CaptureSceneCamera and AttachSceneTextureToEnemy.
void RegisterToolTypes();

}  // namespace tools
