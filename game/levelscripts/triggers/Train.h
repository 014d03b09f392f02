#pragma once
// qe_4_Train: a train that sets off when the hand touches it and races along world z carrying
// enemies on fixed joints; a carried enemy that dies (or that the hand grabs) falls off, and at the trigger
// named "EndTrigger" every enemy still aboard is killed and flung ahead while the train stops.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Contacts.h"

namespace engine {
class FixedJoint;
}

namespace game {

class Enemy;

class qe_4_Train : public engine::Typed<qe_4_Train, engine::Component>, public IHandContact {
  public:
    /// The passengers; `joints[i]` holds `enemies[i]` on board.
    std::vector<engine::Ref<Enemy>> enemies;
    std::vector<engine::Ref<engine::FixedJoint>> joints;

    static constexpr glm::vec3 kDriveVelocity{0, 0, 150};
    static constexpr glm::vec3 kFlingVelocity{0, 0, 100};
    static constexpr float kKillForce = 10;

    bool Driving() const { return driving_; }
    bool Arrived() const { return arrived_; }

    void OnHandContact(const engine::Collision& collision) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void FixedUpdate() override;

  private:
    void Depart();
    void Arrive();
    void BreakJoint(size_t i);

    bool driving_ = false;
    bool arrived_ = false;
};

}  // namespace game
