/*
 * Spawns named effects from pools that run parallel to the template list, so Init must come before
 * any lookup can succeed. SetWorld reuses an inactive instance or has GetInstance add one, and a
 * pool grows to the largest number of effects playing at once.
 */
#include "game/core/EffectManager.h"

#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace game {

// "Effects/Hit/Spark" gives "Spark". The result is a view into the template's path and must not
// outlive it.
std::string_view EffectManager::EffectName(const engine::Template& tmpl) {
    std::string_view path = tmpl.path;
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void EffectManager::Init() {
    pools.clear();
    pools.resize(templates.size());
}

int EffectManager::IndexOf(std::string_view name) const {
    // Bounded by both lists, so a template added after Init is not found until Init runs again.
    for (size_t i = 0; i < templates.size() && i < pools.size(); ++i)
        if (templates[i] && EffectName(*templates[i]) == name) return static_cast<int>(i);
    return -1;
}

std::vector<engine::Ref<engine::SceneObject>>* EffectManager::GetPool(std::string_view name) {
    int index = IndexOf(name);
    return index < 0 ? nullptr : &pools[static_cast<size_t>(index)];
}

engine::SceneObject* EffectManager::GetInstance(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) return nullptr;
    engine::SceneObject* instance =
        engine::Templates::Instantiate(*templates[static_cast<size_t>(index)], &GetTransform());
    if (!instance) return nullptr;
    instance->SetName(std::string(name));
    pools[static_cast<size_t>(index)].push_back(instance);
    return instance;
}

void EffectManager::Reserve(std::string_view name, int count) {
    if (!GetPool(name)) return;
    for (int i = 0; i < count; ++i)
        if (engine::SceneObject* instance = GetInstance(name)) instance->SetActive(false);
}

engine::SceneObject* EffectManager::SetWorld(std::string_view name, glm::vec3 position) {
    auto* pool = GetPool(name);
    if (!pool) return nullptr;
    // Destroyed instances go first, because the search below dereferences each entry without a
    // check.
    std::erase_if(*pool, [](const engine::Ref<engine::SceneObject>& o) { return !o || o->IsDestroying(); });
    engine::SceneObject* free = nullptr;
    for (auto it = pool->rbegin(); it != pool->rend() && !free; ++it)
        if (!(*it)->ActiveSelf()) free = it->Get();
    if (!free) free = GetInstance(name);
    if (!free) return nullptr;
    // Moved while still inactive, so the effect does not start at its previous place.
    free->GetTransform().SetPosition(position);
    free->SetActive(true);
    return free;
}

}  // namespace game
