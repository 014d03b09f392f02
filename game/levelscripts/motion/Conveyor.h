#pragma once
// Conveyor: a belt that pushes every body resting on it along one world axis until it moves at the
// belt's speed.

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}

namespace game {

class Conveyor : public engine::Typed<Conveyor, engine::Component> {
  public:
    enum class Direction { Up = 0, Down = 1, Left = 2, Right = 3, Forward = 4, Backward = 5 };

    bool IsOn = true;
    float TargetDriveSpeed = 3;
    /// Acceleration added along the drive direction while a body is slower than the belt, m/s².
    float forcePower = 50;
    Direction direction = Direction::Forward;

    /// The belt's speed while on, else 0.
    float CurrentSpeed() const { return IsOn ? TargetDriveSpeed : 0; }
    static glm::vec3 DriveVector(Direction d);
    void TurnOn() { IsOn = true; }
    void TurnOff() { IsOn = false; }
    size_t CarriedCount() const { return bodies_.size(); }

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

  private:
    std::vector<engine::Ref<engine::RigidBody>> bodies_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Conveyor::Direction> {
    static constexpr std::array<std::pair<game::Conveyor::Direction, const char*>, 6> values{
        {{game::Conveyor::Direction::Up, "Up"},
         {game::Conveyor::Direction::Down, "Down"},
         {game::Conveyor::Direction::Left, "Left"},
         {game::Conveyor::Direction::Right, "Right"},
         {game::Conveyor::Direction::Forward, "Forward"},
         {game::Conveyor::Direction::Backward, "Backward"}}};
};
