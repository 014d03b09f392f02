/*
 * Finds the graphics under a pointer and defines how hits rank against each other.
 * GraphicRaycaster tests its canvas's graphics and appends the matches topmost first, while
 * RaycastComparer orders any two results, using the raycasters' priorities when they come from
 * different ones.
 */
#include "engine/ui/Raycaster.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

bool RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
    // Between raycasters, camera depth decides first if both have a camera, then sort order, then
    // render order; the higher value wins.
    if (a.module != b.module && a.module && b.module) {
        Camera* ca = a.module->EventCamera();
        Camera* cb = b.module->EventCamera();
        if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
        if (a.module->SortOrderPriority() != b.module->SortOrderPriority())
            return a.module->SortOrderPriority() > b.module->SortOrderPriority();
        if (a.module->RenderOrderPriority() != b.module->RenderOrderPriority())
            return a.module->RenderOrderPriority() > b.module->RenderOrderPriority();
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth is compared only within one raycaster; between two, distance and then index decide.
    if (a.depth != b.depth && a.module == b.module) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

int GraphicRaycaster::SortOrderPriority() const {
    Canvas* c = GetComponent<Canvas>();
    // Without a canvas the raycaster ranks behind every other priority value.
    return c ? c->sortingOrder : INT_MIN;
}

int GraphicRaycaster::RenderOrderPriority() const {
    Canvas* c = GetComponent<Canvas>();
    UiSystem* ui = GetScene().FindSystem<UiSystem>();
    return c && ui ? ui->RenderOrderOf(*c) : INT_MIN;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetComponent<Canvas>();
    UiSystem* ui = GetScene().FindSystem<UiSystem>();
    if (!canvas || !ui) return;
    // Scratch kept between calls: no allocation once warm.
    static std::vector<Graphic*> graphics, hits;
    // All GraphicRaycaster instances share these two lists, so calls must not nest or overlap.
    graphics.clear();
    hits.clear();
    ui->CollectGraphics(*canvas, graphics);
    for (Graphic* g : graphics) {
        if (!g->raycastTarget || g->Depth() < 0) continue;
        if (alphaThreshold > 0 && g->color.a < alphaThreshold) continue;
        if (g->Raycast(data.position)) hits.push_back(g);
    }
    // Topmost first, equals in drawing order (insertion sort: few hits, no buffer).
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t k = i; k > 0 && hits[k]->Depth() > hits[k - 1]->Depth(); --k)
            std::swap(hits[k], hits[k - 1]);
    for (Graphic* g : hits) {
        RaycastResult r;
        r.gameObject = &g->Object();
        r.module = this;
        r.distance = 0;
        // Continues the numbering of hits already in the list: after three earlier hits the first
        // one here gets 3, which keeps insertion order as the final tie-break.
        r.index = float(results.size());
        r.depth = g->Depth();
        r.sortingOrder = canvas->sortingOrder;
        r.worldPosition = glm::vec3(data.position, 0);
        r.worldNormal = glm::vec3(0, 0, -1);
        r.screenPosition = data.position;
        results.push_back(r);
    }
}

}  // namespace engine
