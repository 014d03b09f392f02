#pragma once
// Graphic: base of every drawn UI element (Image, Text, invisible hit areas). Its triangles are
// rebuilt each frame it is visible: OnPopulateMesh fills them in the element's local rect space,
// then each enabled mesh effect on the object (IMeshModifier, in component order) may rewrite
// the triangle stream (outlines, shadows).

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class Canvas;
class RectTransform;

struct UIVertex {
    glm::vec3 position{0};  // local rect space, canvas units
    glm::vec4 color{1};
    glm::vec2 uv{0};
};

/// The triangle list a graphic builds: every three vertices make one triangle.
class VertexHelper {
  public:
    std::vector<UIVertex> triangles;

    void Clear() { triangles.clear(); }
    /// Two triangles; corners in order bottom-left, top-left, top-right, bottom-right.
    void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);
    void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
    size_t TriangleCount() const { return triangles.size() / 3; }
};

/// Rewrites a graphic's triangle stream after it was built.
class IMeshModifier {
  public:
    virtual ~IMeshModifier() = default;
    /// `triangleStream` holds three vertices per triangle; replace or extend it in place.
    virtual void ModifyMesh(std::vector<UIVertex>& triangleStream) = 0;
};

class Graphic : public engine::Typed<Graphic, Component> {
  public:
    glm::vec4 color{1, 1, 1, 1};
    /// Multiplied into every vertex colour at draw time (button transitions set it).
    glm::vec4 tintColor{1, 1, 1, 1};
    /// Takes part in pointer raycasts.
    bool raycastTarget = true;
    /// Draws with this material ("UI" shader) instead of the default one.
    std::shared_ptr<const Material> material;

    RectTransform* GetRectTransform() const;
    /// The canvas this graphic draws in (nearest canvas above), or null.
    Canvas* GetCanvas() const;

    /// The texture the triangles sample; white by default.
    virtual std::shared_ptr<const Texture> MainTexture() const;
    /// Builds the element's triangles in local rect space. Default: one quad over the rect in `color`.
    virtual void OnPopulateMesh(VertexHelper& vh);
    /// True when the screen pixel hits this graphic (its rect by default).
    virtual bool Raycast(glm::vec2 screenPoint) const;

    /// Asks for a rebuild (meshes rebuild every drawn frame; kept for code that signals changes).
    virtual void SetVerticesDirty() {}
    void SetAllDirty() { SetVerticesDirty(); }

    /// Builds the triangles (OnPopulateMesh, then mesh effects) into `out`.
    void BuildMesh(std::vector<UIVertex>& out);
    /// Draw order index within all canvases of the last frame (higher = on top); -1 when not drawn.
    int Depth() const { return depth_; }
    void SetDepth(int depth) { depth_ = depth; }

    void Awake() override;

  private:
    int depth_ = -1;
};

/// Base of mesh effects: a component on the graphic's object.
class BaseMeshEffect : public Component, public IMeshModifier {
  public:
    Graphic* GetGraphic() const;
};

/// Drop shadow effect: a copy of the triangles moved by `effectDistance` in `effectColor`, drawn first.
class Shadow : public engine::Typed<Shadow, BaseMeshEffect> {
  public:
    glm::vec4 effectColor{0, 0, 0, 0.5f};
    glm::vec2 effectDistance{1, -1};
    /// Multiply the shadow's alpha by the source vertex alpha.
    bool useGraphicAlpha = true;
    void ModifyMesh(std::vector<UIVertex>& stream) override;
};

}  // namespace engine
