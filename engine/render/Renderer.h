#pragma once
// Renderer: base of every component that draws. Holds the materials; GetMaterial() gives the
// renderer its own copy the first time a script wants to change one.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Registered.h"

namespace engine {

class Renderer : public engine::Typed<Renderer, Component>, public Registered<Renderer> {
  public:
    /// Material slots (shared assets). A slot beyond the list draws with Material::Default().
    std::vector<std::shared_ptr<const Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Orders transparent draws with equal queues (higher draws later).
    int sortingOrder = 0;

    /// The first slot's shared material (null when none).
    std::shared_ptr<const Material> SharedMaterial() const;
    /// Puts a shared material in the first slot (drops this renderer's copy of that slot).
    void SetSharedMaterial(std::shared_ptr<const Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials);
    /// This renderer's own copy of slot `index`, made on first call from the shared one; changing it
    /// changes only this renderer. Null when the slot does not exist and the list is empty.
    Material* GetMaterial(size_t index = 0);
    /// Same as SetSharedMaterial: assigning replaces any copy.
    void SetMaterial(std::shared_ptr<const Material> material) { SetSharedMaterial(std::move(material)); }
    size_t MaterialCount() const { return sharedMaterials.size(); }

    /// World-space bounds of what this renderer draws (for culling and tools).
    virtual Bounds WorldBounds() const = 0;
    /// Adds this frame's draws; called only while active and enabled.
    virtual void CollectDraws(DrawList& list) = 0;
    /// Drawn only by cameras whose culling mask has this object's layer bit.
    int Layer() const;
    /// What slot `index` draws with: this renderer's copy, else the shared material, else the default.
    const Material& MaterialAt(size_t index) const;

  protected:
  private:
    std::vector<std::shared_ptr<Material>> instances_;  // parallel to sharedMaterials; null = shared
};

}  // namespace engine
