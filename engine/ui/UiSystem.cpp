#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/App.h"
#include "engine/render/DeviceTargets.h"
#include "engine/render/Gpu.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void LayoutChildren(SceneObject& parent, glm::vec4 parentRect) {
    for (auto& child : parent.Children()) {
        if (!child->ActiveSelf()) continue;
        glm::vec4 rect = parentRect;
        if (RectTransform* rt = child->GetComponent<RectTransform>()) {
            rt->Layout(parentRect);
            rect = rt->Rect();
        }
        LayoutChildren(*child, rect);
    }
}

void Collect(SceneObject& o, std::vector<Graphic*>& out, bool isRoot) {
    if (!o.ActiveInHierarchy()) return;
    if (!isRoot)
        if (Canvas* c = o.GetComponent<Canvas>(); c && c->IsActiveAndEnabled() && c->overrideSorting) return;
    for (auto& comp : o.Components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->IsActiveAndEnabled()) out.push_back(g);
    for (auto& child : o.Children()) Collect(*child, out, false);
}

}  // namespace

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : scene_.FindObjectsOfType<Canvas>())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UiSystem::CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out) const {
    Collect(canvas.Object(), out, true);
}

int UiSystem::RenderOrderOf(const Canvas& canvas) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i] == &canvas) return int(i);
    return -1;
}

void UiSystem::Layout() {
    roots_ = RootCanvases();
    int sw = App::ScreenWidth(), sh = App::ScreenHeight();
    int depth = 0;
    for (Canvas* c : roots_) {
        SceneObject& o = c->Object();
        RectTransform* rt = o.GetComponent<RectTransform>();
        if (!rt) rt = o.AddComponent<RectTransform>();
        bool top = !o.ParentObject() || !o.ParentObject()->GetComponentInParent<Canvas>();
        if (top) {
            // A top canvas covers the screen; its world space is screen pixels.
            CanvasScaler* scaler = o.GetComponent<CanvasScaler>();
            c->scaleFactor = scaler && scaler->IsActiveAndEnabled() ? scaler->ScaleFor(sw, sh) : 1.0f;
            Transform& t = o.GetTransform();
            glm::vec3 centre(sw * 0.5f, sh * 0.5f, 0);
            // Written only on change: a write re-dirties every element's matrix below the canvas.
            if (t.Position() != centre || t.Rotation() != glm::quat(1, 0, 0, 0))
                t.SetPositionAndRotation(centre, glm::quat(1, 0, 0, 0));
            glm::vec3 s(c->scaleFactor);
            if (t.LossyScale() != s) {
                glm::vec3 parentScale =
                    o.ParentObject() ? o.ParentObject()->GetTransform().LossyScale() : glm::vec3(1);
                t.SetLocalScale(s / glm::max(parentScale, glm::vec3(1e-6f)));
            }
            rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
            rt->sizeDelta = glm::vec2(float(sw), float(sh)) / c->scaleFactor;
            rt->anchoredPosition = glm::vec2(0);
        }
        LayoutChildren(o, rt->Rect());
        std::vector<Graphic*> graphics;
        CollectGraphics(*c, graphics);
        for (Graphic* g : graphics) g->SetDepth(depth++);
    }
}

void UiSystem::FrameBegin() {
    Layout();
    if (EventSystem* es = EventSystem::Current(); es && &es->GetScene() == &scene_) es->Tick();
}

void UiSystem::Render() {
    drawCalls_ = 0;
    if (!GraphicsDevice::Ready()) return;
    Layout();
    if (roots_.empty()) return;
    glm::ivec2 size = device::BindScreenTarget();
    gpu::Program* p = gpu::GetProgram("UI");
    if (!p) return;
    glUseProgram(p->Id());
    p->lastMaterial = nullptr;
    p->Set("u_ViewProj",
           glm::ortho(0.0f, float(App::ScreenWidth()), 0.0f, float(App::ScreenHeight()), -1.0f, 1.0f));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    (void)size;

    static gpu::DynamicBuffer buffer;
    static const Material defaultMaterial("UI", "UI Default");
    std::vector<DynamicVertex> vertices;
    struct Run {
        const Texture* texture;
        const Material* material;
        size_t first, count;
    };
    std::vector<Run> runs;
    std::vector<UIVertex> tris;
    std::vector<std::shared_ptr<const Texture>> keepAlive;
    for (Canvas* c : roots_) {
        std::vector<Graphic*> graphics;
        CollectGraphics(*c, graphics);
        for (Graphic* g : graphics) {
            tris.clear();
            g->BuildMesh(tris);
            if (tris.size() < 3) continue;
            std::shared_ptr<const Texture> tex = g->MainTexture();
            keepAlive.push_back(tex);
            const Material* mat = g->material ? g->material.get() : &defaultMaterial;
            if (runs.empty() || runs.back().texture != tex.get() || runs.back().material != mat)
                runs.push_back({tex.get(), mat, vertices.size(), 0});
            const glm::mat4& m = g->GetTransform().LocalToWorldMatrix();
            for (auto& v : tris) {
                glm::vec3 p3 = glm::vec3(m * glm::vec4(v.position, 1));
                vertices.push_back({glm::vec3(p3.x, p3.y, 0), v.uv, v.color * g->tintColor});
            }
            runs.back().count = vertices.size() - runs.back().first;
        }
    }
    if (!buffer.Upload(vertices)) {
        glDepthMask(GL_TRUE);
        return;
    }
    for (const Run& r : runs) {
        p->ApplyMaterial(*r.material, 1);
        gpu::BindTexture(1, r.texture);
        p->Set("_MainTex", 1);
        buffer.Bind();
        glDrawArrays(GL_TRIANGLES, GLint(r.first), GLsizei(r.count));
        gpu::CountDraw(int(r.count / 3));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
