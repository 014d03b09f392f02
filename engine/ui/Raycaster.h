#pragma once
// Raycasters find what lies under a pointer. GraphicRaycaster (on a canvas) hits the canvas's
// raycast-target graphics, topmost first. Custom raycasters derive from BaseRaycaster.

#include <climits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Registered.h"
#include "engine/ui/EventData.h"

namespace engine {

class Camera;

class BaseRaycaster : public Component, public Registered<BaseRaycaster> {
  public:
    /// Appends hits for the pointer; `results` may already hold other raycasters' hits.
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    /// The camera whose view this raycaster works in; null for screen overlays.
    virtual Camera* EventCamera() const { return nullptr; }
    /// Raycasters with higher priorities come first when hits are ordered.
    virtual int SortOrderPriority() const { return INT_MIN; }
    virtual int RenderOrderPriority() const { return INT_MIN; }
};

class GraphicRaycaster : public engine::Typed<GraphicRaycaster, BaseRaycaster> {
  public:
    /// Skip graphics whose colour alpha is below this (0 = hit invisible ones too).
    float alphaThreshold = 0;
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
    int SortOrderPriority() const override;
    int RenderOrderPriority() const override;
};

/// The order of raycast hits: topmost first.
bool RaycastComparer(const RaycastResult& a, const RaycastResult& b);

}  // namespace engine
