/*
 * Runs an elevator's arrival as a single coroutine, started by a contact on a button. Both the
 * button and the elevator latch, so several buttons may share one elevator and it still starts
 * once. The coroutine waits out each lamp and the floor's travel before it goes on, while tweens
 * move the objects beside it. Unset lamps, materials, floor or doors are skipped without stopping
 * the sequence.
 */
#include "game/levelscripts/events/Elevator.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"

namespace game {

void Elevator::Call() {
    if (called_) return;
    called_ = true;
    StartCoroutine(CoCall());
}

// `lit_` takes the index even when that lamp is unset. A missing material leaves the lamps it was
// meant for as they are.
void Elevator::Light(int index) {
    lit_ = index;
    for (size_t i = 0; i < lamps.size(); ++i) {
        if (!lamps[i]) continue;
        const auto& m = static_cast<int>(i) == index ? onMaterial : offMaterial;
        if (m) lamps[i]->SetSharedMaterial(m);
    }
}

engine::Routine Elevator::CoCall() {
    // The size is made signed so that the count can pass below zero and end. Three lamps light as
    // 2, 1, 0; with `changePeriod` 1, `onReached` follows about 3 seconds after the start, and
    // lamp 0 stays lit.
    for (int i = static_cast<int>(lamps.size()) - 1; i >= 0; --i) {
        Light(i);
        co_yield engine::WaitForSeconds{changePeriod};
    }
    onReached.Invoke();
    if (floor && floorTarget)
        engine::Tweens::Move(floor->GetTransform(), floorTarget->GetTransform().Position(), movePeriod);
    else
        movePeriod = 0;
    // Holds the doors until the floor's tween has had its time; without a floor and a target the
    // wait is zero.
    co_yield engine::WaitForSeconds{movePeriod};
    if (leftDoor && leftDoorTarget)
        engine::Tweens::Move(leftDoor->GetTransform(), leftDoorTarget->GetTransform().Position(), openPeriod);
    if (rightDoor && rightDoorTarget)
        engine::Tweens::Move(rightDoor->GetTransform(), rightDoorTarget->GetTransform().Position(),
                             openPeriod);
}

void ElevatorButton::OnCollisionEnter(const engine::Collision&) {
    // A contact while `elevator` is unset does not use up the press.
    if (pressed_ || !elevator) return;
    pressed_ = true;
    elevator->Call();
}

void RegisterElevatorTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Elevator>("Elevator")
        .Field("lamps", &Elevator::lamps)
        .Field("onMaterial", &Elevator::onMaterial)
        .Field("offMaterial", &Elevator::offMaterial)
        .Field("changePeriod", &Elevator::changePeriod)
        .Field("onReached", &Elevator::onReached)
        .Field("floor", &Elevator::floor)
        .Field("floorTarget", &Elevator::floorTarget)
        .Field("movePeriod", &Elevator::movePeriod)
        .Field("leftDoor", &Elevator::leftDoor)
        .Field("leftDoorTarget", &Elevator::leftDoorTarget)
        .Field("rightDoor", &Elevator::rightDoor)
        .Field("rightDoorTarget", &Elevator::rightDoorTarget)
        .Field("openPeriod", &Elevator::openPeriod)
        .Method("Call", &Elevator::Call);
    TypeBuilder<ElevatorButton>("ElevatorButton").Field("elevator", &ElevatorButton::elevator);
}

}  // namespace game
