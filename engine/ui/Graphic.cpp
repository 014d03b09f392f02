/*
 * Builds the triangle list of a UI element. BuildMesh lets OnPopulateMesh fill a VertexHelper,
 * then passes the vertices through each enabled mesh modifier on the object. Shadow is one such
 * modifier. Vertices are unindexed, so a quad costs six.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VertexHelper::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
    // Split along the bottom-left to top-right diagonal; both halves wind the same way.
    triangles.insert(triangles.end(), {bl, tl, tr, tr, br, bl});
}

void VertexHelper::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
    triangles.insert(triangles.end(), {a, b, c});
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(); }

std::shared_ptr<const Texture> Graphic::MainTexture() const { return Texture::White(); }

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    glm::vec4 r = rt->Rect();
    vh.AddQuad({{r.x, r.y, 0}, color, {0, 0}}, {{r.x, r.y + r.w, 0}, color, {0, 1}},
               {{r.x + r.z, r.y + r.w, 0}, color, {1, 1}}, {{r.x + r.z, r.y, 0}, color, {1, 0}});
}

bool Graphic::Raycast(glm::vec2 p) const {
    RectTransform* rt = GetRectTransform();
    return rt && rt->Contains(p);
}

void Graphic::BuildMesh(std::vector<UIVertex>& out) {
    VertexHelper vh;
    // Borrows the caller's buffer so its capacity is reused; the old vertices are cleared before
    // the build.
    vh.triangles.swap(out);
    vh.Clear();
    OnPopulateMesh(vh);
    out.swap(vh.triangles);
    for (auto& c : Object().Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        // Each modifier receives the output of the one before, so two shadows turn 6 vertices into
        // 12, then 24.
        if (auto* m = dynamic_cast<IMeshModifier*>(c.get())) m->ModifyMesh(out);
    }
}

Graphic* BaseMeshEffect::GetGraphic() const { return GetComponent<Graphic>(); }

void Shadow::ModifyMesh(std::vector<UIVertex>& stream) {
    size_t n = stream.size();
    static std::vector<UIVertex> out;  // kept between calls: no allocation once warm
    out.clear();
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        UIVertex v = stream[i];
        v.position += glm::vec3(effectDistance, 0);
        // With both alphas at 0.5 the shadow gets 0.25, so it fades along with the graphic.
        float a = effectColor.a * (useGraphicAlpha ? v.color.a : 1.0f);
        v.color = glm::vec4(glm::vec3(effectColor), a);
        out.push_back(v);
    }
    out.insert(out.end(), stream.begin(), stream.end());
    // The caller's old buffer becomes the scratch for the next call.
    stream.swap(out);
}

}  // namespace engine
