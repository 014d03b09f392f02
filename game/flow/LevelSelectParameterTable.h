#pragma once
// LevelSelectParameterTable: a data asset listing level templates (for level pickers and tools).
// Loading it checks that every listed level exists.

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
struct Template;
}

namespace game {

class LevelSelectParameterTable : public engine::Typed<LevelSelectParameterTable, engine::Component> {
  public:
    /// Level templates ("Levels/Level01"...), in the order listed.
    std::vector<std::shared_ptr<const engine::Template>> levels;
};

}  // namespace game
