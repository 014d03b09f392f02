#pragma once
// UiSystem: the scene's UI driver. At the start of each frame it lays the canvases out for the
// current screen size and runs the event system (pointer events reach handlers before any
// update); in the Render phase, after the 3D cameras, it draws every canvas onto the screen.

#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Canvas;
class Graphic;

class UiSystem : public SceneSystem {
  public:
    explicit UiSystem(Scene& scene) : SceneSystem(scene) {}
    int Order() const override { return 200; }
    void FrameBegin() override;
    void Render() override;

    static void Ensure(Scene& scene) { scene.GetSystem<UiSystem>(); }

    /// Lays out every canvas and numbers the graphics in draw order.
    void Layout();
    /// Root canvases in draw order (lowest sortingOrder first).
    std::vector<Canvas*> RootCanvases() const;
    /// The visible graphics of a root canvas in draw order (nested override canvases excluded).
    void CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out) const;
    /// Position of a root canvas in the draw order (0 first), -1 when not a root.
    int RenderOrderOf(const Canvas& canvas) const;
    /// Draw calls of the last UI pass.
    int LastDrawCalls() const { return drawCalls_; }

  private:
    void CollectRoots(std::vector<Canvas*>& out) const;

    mutable std::vector<Canvas*> canvases_;  // every canvas in scene order, as of the two stamps
    mutable uint64_t canvasHierarchyStamp_ = 0, canvasComponentStamp_ = 0;
    std::vector<Canvas*> roots_;
    std::vector<Graphic*> graphics_;  // scratch of Layout and Render
    int drawCalls_ = 0;
};

/// Registers the UI component types.
void RegisterUiTypes();

}  // namespace engine
