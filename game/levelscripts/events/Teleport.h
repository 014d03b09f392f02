#pragma once
// Teleport: an object that jumps away when the player aims at it and lets go, through a list of points.

#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
}

namespace game {

/// With `isAimTrigger`, a pointer release while `aim` is within `teleportDist` of this object moves it:
/// `onBeginTeleport`, a stop at `teleportTmp` for `teleportDelay` seconds, then the next of
/// `teleportPoints` (with `blocker` 2 units further along z), `onEndTeleport`. After the last point
/// `onFinalTeleport` is raised, the three events are cleared and it stays put. An enemy that is held or
/// dead no longer jumps.
class Teleport : public engine::Typed<Teleport, engine::Component> {
  public:
    static constexpr float kBlockerOffsetZ = 2;

    bool isAimTrigger = true;
    /// The aim marker; the player's crosshair in levels.
    engine::Ref<engine::SceneObject> aim;
    float teleportDist = 1;
    float teleportDelay = 0;
    engine::Ref<engine::SceneObject> teleportTmp;
    std::vector<engine::Ref<engine::SceneObject>> teleportPoints;
    engine::Ref<engine::SceneObject> blocker;
    engine::EventList onBeginTeleport;
    engine::EventList onEndTeleport;
    engine::EventList onFinalTeleport;

    void Update() override;
    /// Runs the next jump now (also what a release on target does).
    void TeleportNext();
    int NextPoint() const { return next_; }
    bool Teleporting() const { return teleporting_; }

  private:
    engine::Routine CoTeleport();
    void PlaceAt(engine::SceneObject& point);
    int next_ = 0;
    bool teleporting_ = false;
};

}  // namespace game
