#pragma once
// Clicker: a part that gives way after enough hits.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Contacts.h"

namespace engine {
class SceneObject;
}

namespace game {

/// Counts contacts (the hand's punches included, one a frame) down from `initialCount`; at zero moves `root`
/// by `moveZ` along its parent's z in `moveDuration` seconds, once. `root` is this object's parent when unset
/// (this object when it has none).
class Clicker : public engine::Typed<Clicker, engine::Component>, public IHandContact {
  public:
    /// Contacts a level may ask for: at a punch every half second, ten minutes of play, far past any
    /// level's length. More would hold the level back for good.
    static constexpr int kMaxClicks = 1000;
    int initialCount = 100;
    engine::Ref<engine::SceneObject> root;
    float moveZ = 2;
    float moveDuration = 0.5f;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnHandContact(const engine::Collision& collision) override { OnCollisionEnter(collision); }
    int Count() const { return count_; }

  private:
    int count_ = 0;
    /// A punch reaches a part both as its contact and as the hand's: count it once.
    int64_t lastHitFrame_ = -1;
};

}  // namespace game
