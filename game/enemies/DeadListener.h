#pragma once
// DeadListener: once its target enemy is dead, glides this object through its move settings (all
// started together; delays chain them). A rigid body on the object is kinematic while it glides.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace game {

class Enemy;

class DeadListener : public engine::Typed<DeadListener, engine::Component> {
  public:
    struct MoveSetting {
        glm::vec3 _position{0};
        float _duration = 1;
        engine::Ease _ease = engine::Ease::OutSine;
        /// `_position` is an offset from the start position.
        bool _isRelative = false;
        float _delay = 0;
    };

    engine::Ref<Enemy> _target;
    std::vector<MoveSetting> _moveSettings;

    void LateUpdate() override;
};

}  // namespace game
