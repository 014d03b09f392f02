#include "game/player/InputManager.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/Input.h"

namespace game {

const engine::TypeInfo* InputManager::Type() const { return engine::TypeOf<InputManager>(); }

glm::vec3 InputManager::PrimaryPosition() const {
    glm::vec2 p =
        primaryPointerPosition ? primaryPointerPosition() : glm::vec2(engine::Input::MousePosition());
    return glm::vec3(p, 0);
}

void InputManager::OnPointerDown() {
    if (!inputEnabled) return;
    pointerDown = true;
    justPointerDown = true;
    pointerDownPos = PrimaryPosition();
}

void InputManager::OnPointerMove() {
    if (!inputEnabled) return;
    pointerDownPos = PrimaryPosition();
}

void InputManager::OnPointerUp() {
    if (!inputEnabled) return;
    justPointerUp = true;
    pointerDown = false;
}

void InputManager::LateUpdate() {
    justPointerDown = false;
    justPointerUp = false;
}

}  // namespace game
