#pragma once
// EnemyEscapeZone: a trigger volume the level's enemies must not reach. A living enemy of the level's
// group that walks (or is pushed) into it fails the level, which is then played again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Level;

class EnemyEscapeZone : public engine::Typed<EnemyEscapeZone, engine::Component> {
  public:
    /// True once an enemy got away (the level was failed by this zone).
    bool Escaped() const { return escaped_; }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Ref<Level> level_;
    bool escaped_ = false;
};

}  // namespace game
