/*
 * Turns reels by a position counted in faces and judges where they stop. A reel spins freely until
 * StopRoll fixes a whole-face target, which Update then reaches without overshooting and reports
 * to its machine. The machine gathers one face per live slot, in the order they stop, and either
 * wins for good or clears the faces and spins them all again.
 */
#include "game/levelscripts/games/Slot.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace game {

int Slot::NextStop(float position, int stopCount) {
    if (stopCount <= 0) return 0;
    // A reel already resting on a face (within float noise) stays there.
    int face = static_cast<int>(std::ceil(position - 1e-4f));
    // The double modulo keeps the face within 0 to stopCount - 1 even for negative positions. With
    // 6 faces, 5.3 rounds up to 6 and gives face 0; -1 gives 5.
    return ((face % stopCount) + stopCount) % stopCount;
}

void Slot::Awake() {
    rest_ = GetTransform().LocalRotation();
    if (!machine) machine = GetComponentInParent<SlotMachine>();
}

void Slot::BeginRoll() {
    // A reel still turning on to its stop falls through, which cancels that stop.
    if (rolling_ && !stopping_) return;
    engine::Log::Info("BeginRoll");
    rolling_ = true;
    stopping_ = false;
}

void Slot::StopRoll() {
    if (!rolling_ || stopping_) return;
    stopping_ = true;
    target_ = std::ceil(position_ - 1e-4f);
}

void Slot::Update() {
    if (!rolling_) return;
    float step = rollSpeed * engine::Time::DeltaTime();
    if (!stopping_) {
        position_ += step;
        // Wraps after 1000 full turns, so the angle is unchanged while the float stays small
        // enough to keep its precision.
        if (stopCount > 0) position_ = std::fmod(position_, static_cast<float>(stopCount) * 1000);
        Place();
        return;
    }
    position_ = std::min(position_ + step, target_);
    Place();
    if (position_ < target_) return;
    // Cleared before the machine is told, because its answer may be BeginRoll on this same reel.
    rolling_ = false;
    stopping_ = false;
    int index = NextStop(position_, stopCount);
    if (stopCount > 0) position_ = static_cast<float>(index);
    if (machine) machine->OnSlotStopped(*this, index);
}

void Slot::Place() {
    float degrees = stopCount > 0 ? position_ * 360.0f / static_cast<float>(stopCount) : 0;
    GetTransform().SetLocalRotation(rest_ * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
}

bool SlotMachine::IsWin(const std::vector<int>& stops) {
    if (stops.empty()) return false;
    int sum = 0;
    for (int s : stops) sum += s;
    // The sum includes the last face: stops 2, 1, 1 add up to 4, and 4 % 3 = 1 matches the last 1.
    return stops.back() == sum % 3;
}

void SlotMachine::BeginRoll() {
    if (won_) return;
    for (auto& s : slots)
        if (s) s->BeginRoll();
}

void SlotMachine::StopNext() {
    for (auto& s : slots)
        if (s && s->Rolling() && !s->Stopping()) {
            s->StopRoll();
            return;
        }
}

void SlotMachine::OnSlotStopped(Slot&, int index) {
    if (won_) return;
    stops_.push_back(index);
    size_t live = 0;
    for (auto& s : slots)
        if (s) ++live;
    // Empty list entries never report, so only live slots are waited for.
    if (stops_.size() < live) return;
    if (IsWin(stops_)) {
        won_ = true;
        onWin.Invoke();
        return;
    }
    stops_.clear();
    for (auto& s : slots)
        if (s) s->BeginRoll();
}

void RegisterSlotTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Slot>("Slot")
        .Field("rollSpeed", &Slot::rollSpeed)
        .Field("stopCount", &Slot::stopCount)
        .Field("machine", &Slot::machine)
        .Method("BeginRoll", &Slot::BeginRoll)
        .Method("StopRoll", &Slot::StopRoll);
    TypeBuilder<SlotMachine>("SlotMachine")
        .Field("slots", &SlotMachine::slots)
        .Field("onWin", &SlotMachine::onWin)
        .Method("BeginRoll", &SlotMachine::BeginRoll)
        .Method("StopNext", &SlotMachine::StopNext);
}

}  // namespace game
