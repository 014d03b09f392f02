#pragma once
// EffectManager: pools of short-lived effects (hit sparks, completion particles) spawned by name.
// An effect template deactivates itself when it has finished playing; an inactive instance is free.

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
struct Template;
}

namespace game {

class EffectManager : public engine::Typed<EffectManager, engine::Component> {
  public:
    /// Effect templates; a template's name (the last part of its path) is the effect's name.
    std::vector<std::shared_ptr<const engine::Template>> templates;
    /// pools[i] holds the instances made from templates[i].
    std::vector<std::vector<engine::Ref<engine::SceneObject>>> pools;

    /// Creates one empty pool per template. Called once at start-up.
    void Init();
    /// Pre-creates `count` inactive instances of the named effect; nothing for an unknown name.
    void Reserve(std::string_view name, int count);
    /// Shows one instance of the named effect at a world position: the last free one in pool order, or
    /// a new one when all are playing. Null for an unknown name.
    engine::SceneObject* SetWorld(std::string_view name, glm::vec3 position);

    /// The pool of the first template named `name`, or null.
    std::vector<engine::Ref<engine::SceneObject>>* GetPool(std::string_view name);
    /// Instantiates the named effect under this manager and adds it to its pool; null when unknown.
    engine::SceneObject* GetInstance(std::string_view name);

    /// The effect name of a template: the last part of its resource path.
    static std::string_view EffectName(const engine::Template& tmpl);

  private:
    int IndexOf(std::string_view name) const;
};

}  // namespace game
