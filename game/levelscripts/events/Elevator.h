#pragma once
// An elevator called by a button: its floor lamps count down to this floor, then the cabin floor
// arrives and the doors open.

#include <memory>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Contacts.h"

namespace engine {
class Material;
class Renderer;
class SceneObject;
}  // namespace engine

namespace game {

/// Call() (once): lights the lamps one at a time from the last, `changePeriod` seconds each; then raises
/// `onReached`, moves `floor` to `floorTarget` in `movePeriod` and opens the doors to their targets in
/// `openPeriod`.
class Elevator : public engine::Typed<Elevator, engine::Component> {
  public:
    std::vector<engine::Ref<engine::Renderer>> lamps;
    std::shared_ptr<const engine::Material> onMaterial;
    std::shared_ptr<const engine::Material> offMaterial;
    float changePeriod = 1;
    engine::EventList onReached;
    engine::Ref<engine::SceneObject> floor;
    engine::Ref<engine::SceneObject> floorTarget;
    float movePeriod = 1;
    engine::Ref<engine::SceneObject> leftDoor;
    engine::Ref<engine::SceneObject> leftDoorTarget;
    engine::Ref<engine::SceneObject> rightDoor;
    engine::Ref<engine::SceneObject> rightDoorTarget;
    float openPeriod = 0.5f;

    void Call();
    bool Called() const { return called_; }
    /// The lamp lit now, or -1.
    int LitLamp() const { return lit_; }

  private:
    engine::Routine CoCall();
    void Light(int index);
    bool called_ = false;
    int lit_ = -1;
};

/// The first contact with this object (the hand's punch included) calls `elevator`.
class ElevatorButton : public engine::Typed<ElevatorButton, engine::Component>, public IHandContact {
  public:
    engine::Ref<Elevator> elevator;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnHandContact(const engine::Collision& collision) override { OnCollisionEnter(collision); }

  private:
    bool pressed_ = false;
};

}  // namespace game
