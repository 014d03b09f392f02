#pragma once
// Internal: the render targets the device keeps, for the renderer and the UI.

#include <glm/glm.hpp>

namespace engine {
class PostProcessVolume;
}

namespace engine::device {

/// Binds the 3D target (multisampled when MSAA > 1; the screen target itself when there is nothing to
/// compose) and sets the viewport; returns its size.
glm::ivec2 BindSceneTarget();
/// Undoes what binding the 3D target set for drawing (before a camera draws into a texture).
void ReleaseSceneTarget();
/// Resolves the 3D target and draws it onto the screen target with the volume's colour grade; a
/// frame drawn straight onto the screen target (nothing to grade) is left as it is.
void ComposeScene(const PostProcessVolume* volume);
/// Binds the screen target (UI draws here) and sets the viewport; returns its size.
glm::ivec2 BindScreenTarget();
/// A depth texture of the given size for shadows, bound as the draw framebuffer. Returns the texture.
unsigned BindShadowTarget(int width, int height);

}  // namespace engine::device
