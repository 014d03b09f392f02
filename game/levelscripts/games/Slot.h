#pragma once
// A slot machine: reels that spin until told to stop, and the machine that judges the stops.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class SlotMachine;

/// A reel with `stopCount` faces round its local x axis. BeginRoll() spins it at `rollSpeed` faces a
/// second; StopRoll() lets it turn on to the next face and, once there, reports that face's index to
/// `machine` (the machine above it when unset).
class Slot : public engine::Typed<Slot, engine::Component> {
  public:
    float rollSpeed = 10;
    int stopCount = 6;
    engine::Ref<SlotMachine> machine;

    void Awake() override;
    void Update() override;
    void BeginRoll();
    void StopRoll();
    bool Rolling() const { return rolling_; }
    bool Stopping() const { return stopping_; }
    /// Faces turned so far (the reel's angle in faces).
    float Position() const { return position_; }
    /// The face a reel at `position` (in faces) comes to rest on when stopped: the next whole face.
    static int NextStop(float position, int stopCount);

  private:
    void Place();
    bool rolling_ = false;
    bool stopping_ = false;
    float position_ = 0;
    float target_ = 0;
    glm::quat rest_{1, 0, 0, 0};
};

/// Collects the faces its `slots` stop at. When every slot has stopped: raises `onWin` (once) if the
/// last face equals the sum of all faces modulo 3, else spins every slot again and forgets the faces.
class SlotMachine : public engine::Typed<SlotMachine, engine::Component> {
  public:
    std::vector<engine::Ref<Slot>> slots;
    engine::EventList onWin;

    /// Spins every slot (a lever's call).
    void BeginRoll();
    /// Stops the next slot still spinning, in list order (a stop button's call).
    void StopNext();
    void OnSlotStopped(Slot& slot, int index);
    static bool IsWin(const std::vector<int>& stops);
    bool Won() const { return won_; }
    const std::vector<int>& Stops() const { return stops_; }

  private:
    std::vector<int> stops_;
    bool won_ = false;
};

}  // namespace game
