#pragma once
// RigidbodyEvent: relays the physics reports of its object to single callbacks set by code (the hand
// adds one to its body). Assigning a callback replaces the previous one.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace game {

class RigidbodyEvent : public engine::Typed<RigidbodyEvent, engine::Component> {
  public:
    std::function<void(engine::Collider&)> onTriggerEnter;
    std::function<void(const engine::Collision&)> onCollisionEnter;
    /// Every physics step while touching.
    std::function<void(const engine::Collision&)> onCollisionStay;

    void OnTriggerEnter(engine::Collider& other) override {
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnCollisionEnter(const engine::Collision& c) override {
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay(const engine::Collision& c) override {
        if (onCollisionStay) onCollisionStay(c);
    }
};

}  // namespace game
