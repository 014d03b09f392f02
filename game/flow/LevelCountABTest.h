#pragma once
// LevelCountABTest: colours the HUD's level text by the background test.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/AbTests.h"

namespace engine {
class Text;
}

namespace game {

class LevelCountABTest : public engine::Typed<LevelCountABTest, engine::Component> {
  public:
    engine::Ref<engine::Text> levelCountText;
    /// The text's shadow effect (any component; it is switched on and off).
    engine::Ref<engine::Component> textShadow;
    glm::vec4 defaultTextColor{1, 1, 1, 1};
    glm::vec4 pastelTextColor{1, 1, 1, 1};

    /// Pastel: pastel colour without shadow; otherwise the default colour with the shadow.
    void SetBackgroundABTest(AbTests::BackgroundTest background);
};

}  // namespace game
