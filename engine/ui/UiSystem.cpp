/*
 * Each frame is laid out in FrameBegin, before the event system ticks, and again in Render, before
 * drawing. Layout refreshes roots_, fits top canvases to the screen, passes rects down the object
 * tree and numbers the graphics through the same Collect walk that Render draws by, so depth and
 * paint order agree. Render gathers the meshes into one vertex buffer and draws it in runs that
 * share texture and material. graphics_ is refilled for each canvas and holds nothing lasting.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/App.h"
#include "engine/core/HierarchyStamp.h"
#include "engine/render/DeviceTargets.h"
#include "engine/render/Gpu.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Parents go before children because a child's rect is computed from its parent's finished one. An
// object without a RectTransform hands its parent's rect on unchanged, and an inactive child cuts
// off its whole subtree.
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

// Pre-order walk: an object's own graphics come before its children's, so children paint on top. A
// nested canvas with overrideSorting ends the walk because it is drawn separately; isRoot spares
// the starting canvas that test, or it would collect nothing.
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
    CollectRoots(roots);
    return roots;
}

void UiSystem::CollectRoots(std::vector<Canvas*>& out) const {
    // Every canvas of the scene, active or not, in scene order: walked again only when objects or
    // components come or go, not every frame (the walk casts every component of the scene).
    if (canvasHierarchyStamp_ != HierarchyStamp() ||
        canvasComponentStamp_ != SceneObject::ComponentSetStamp()) {
        canvases_.clear();
        for (auto& root : scene_.Roots()) root->GetComponentsInChildren(canvases_, true);
        canvasHierarchyStamp_ = HierarchyStamp();
        canvasComponentStamp_ = SceneObject::ComponentSetStamp();
    }
    // Activity and root status are tested on every call because the cached list also holds
    // canvases that are switched off. The strict comparison in the sort leaves equals in place:
    // orders 5, 0, 5 become 0, first 5, second 5.
    out.clear();
    for (Canvas* c : canvases_)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    // By sorting order, equals in scene order (insertion sort: a few canvases, no buffer).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && out[k]->sortingOrder < out[k - 1]->sortingOrder; --k)
            std::swap(out[k], out[k - 1]);
}

void UiSystem::CollectGraphics(Canvas& canvas, std::vector<Graphic*>& out) const {
    Collect(canvas.Object(), out, true);
}

// Reads the list the last Layout left, so it answers -1 for any canvas until Layout has run.
int UiSystem::RenderOrderOf(const Canvas& canvas) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i] == &canvas) return int(i);
    return -1;
}

void UiSystem::Layout() {
    CollectRoots(roots_);
    int sw = App::ScreenWidth(), sh = App::ScreenHeight();
    int depth = 0;
    for (Canvas* c : roots_) {
        SceneObject& o = c->Object();
        RectTransform* rt = o.GetComponent<RectTransform>();
        if (!rt) rt = o.AddComponent<RectTransform>();
        // A nested root canvas skips the screen fit and keeps its own anchors and size;
        // LayoutChildren does not stop at canvases, so the enclosing walk places it.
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
                // Cancels the parent's scale: factor 2 under a parent scaled 0.5 gives a local
                // scale of 4. The floor keeps a zero parent scale from dividing by zero.
                t.SetLocalScale(s / glm::max(parentScale, glm::vec3(1e-6f)));
            }
            rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
            // In canvas units: a 1920x1080 screen at factor 2 gives 960x540, which the scale above
            // stretches back to full size.
            rt->sizeDelta = glm::vec2(float(sw), float(sh)) / c->scaleFactor;
            rt->anchoredPosition = glm::vec2(0);
        }
        LayoutChildren(o, rt->Rect());
        graphics_.clear();
        CollectGraphics(*c, graphics_);
        for (Graphic* g : graphics_) g->SetDepth(depth++);
    }
}

void UiSystem::FrameBegin() {
    Layout();
    if (EventSystem* es = EventSystem::Current(); es && &es->GetScene() == &scene_) es->Tick();
}

void UiSystem::Render() {
    drawCalls_ = 0;
    if (!GraphicsDevice::Ready()) return;
    // Runs again because updates since FrameBegin may have moved, added or hidden elements.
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
    // Alpha uses GL_ONE as its source factor so coverage adds up: 0.5 over 0.5 gives 0.75, where
    // GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    (void)size;

    static gpu::DynamicBuffer buffer;
    static const Material defaultMaterial("UI", "UI Default");
    // Scratch kept between frames, so a steady frame allocates nothing.
    struct Run {
        const Texture* texture;
        const Material* material;
        size_t first, count;
    };
    static std::vector<DynamicVertex> vertices;
    static std::vector<Run> runs;
    static std::vector<UIVertex> tris;
    static std::vector<std::shared_ptr<const Texture>> keepAlive;
    vertices.clear();
    runs.clear();
    keepAlive.clear();
    for (Canvas* c : roots_) {
        graphics_.clear();
        CollectGraphics(*c, graphics_);
        for (Graphic* g : graphics_) {
            tris.clear();
            g->BuildMesh(tris);
            if (tris.size() < 3) continue;
            std::shared_ptr<const Texture> tex = g->MainTexture();
            // Runs keep only raw texture pointers, so this holds the textures until the draws
            // below are issued.
            keepAlive.push_back(tex);
            const Material* mat = g->material ? g->material.get() : &defaultMaterial;
            // Only the last run can be extended, which preserves paint order: textures A, A, B, A
            // under one material make three runs.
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
    keepAlive.clear();
    glBindVertexArray(0);
    // Depth clears obey this mask, so leaving it off would make the next one do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine
