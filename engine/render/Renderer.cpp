/*
 * Keeps the shared material slots and this renderer's private copies in step. A private copy is
 * also stored in its shared slot, so MaterialAt reads only that list, and a slot whose pointer
 * differs from the copy tells GetMaterial that it was reassigned.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

std::shared_ptr<const Material> Renderer::SharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(material);
    if (!instances_.empty()) instances_[0].reset();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<const Material>> materials) {
    sharedMaterials = std::move(materials);
    instances_.clear();
}

Material* Renderer::GetMaterial(size_t index) {
    // Slot 0 can always be had, because an empty list first gains the default material; any other
    // index past the end gives null.
    if (sharedMaterials.empty() && index == 0) sharedMaterials.push_back(Material::Default());
    if (index >= sharedMaterials.size()) return nullptr;
    if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
    auto& inst = instances_[index];
    // A slot reassigned from outside since the copy was made gets a fresh copy.
    if (!inst || sharedMaterials[index] != inst) {
        const Material& source = sharedMaterials[index] ? *sharedMaterials[index] : *Material::Default();
        inst = std::make_shared<Material>(source);
        sharedMaterials[index] = inst;
    }
    return inst.get();
}

const Material& Renderer::MaterialAt(size_t index) const {
    if (index < sharedMaterials.size() && sharedMaterials[index]) return *sharedMaterials[index];
    return *Material::Default();
}

int Renderer::Layer() const { return Object().Layer(); }

}  // namespace engine
