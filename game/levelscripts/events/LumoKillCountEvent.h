#pragma once
// LumoKillCountEvent: raises `onKillEvent` once, on the first frame on which at least
// `eventKillCount` enemies of its list are dead. An enemy destroyed meanwhile counts as dead.

#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Enemy;

class LumoKillCountEvent : public engine::Typed<LumoKillCountEvent, engine::Component> {
  public:
    std::vector<engine::Ref<Enemy>> enemies;
    int eventKillCount = 1;
    engine::EventList onKillEvent;

    /// Dead (or destroyed) enemies of the list now.
    int KilledCount() const;
    bool Fired() const { return fired_; }
    void Update() override;

  private:
    bool fired_ = false;
};

}  // namespace game
