/*
 * Turns pointer events into state that other code polls. Each handler samples the primary pointer
 * afresh, and LateUpdate drops the one-frame flags, while pointerDown lasts until a release.
 */
#include "game/player/InputManager.h"

#include "engine/core/App.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Input.h"

namespace game {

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

bool InputManager::OnScreen(glm::vec3 p) {
    int w = engine::App::ScreenWidth(), h = engine::App::ScreenHeight();
    // Before the screen size is known every position counts as on it.
    if (w <= 0 || h <= 0) return true;
    // The far edges are exclusive: at a width of 1080, x = 1079.5 is on the screen and x = 1080 is
    // off it.
    return p.x >= 0 && p.y >= 0 && p.x < float(w) && p.y < float(h);
}

void InputManager::OnPointerUp() {
    if (!inputEnabled) return;
    // A release with no press on record never cancels; it counts as an up even off the screen.
    if (pointerDown && !OnScreen(PrimaryPosition()))
        justPointerCancel = true;
    else
        justPointerUp = true;
    pointerDown = false;
}

void InputManager::LateUpdate() {
    justPointerDown = false;
    justPointerUp = false;
    justPointerCancel = false;
}

}  // namespace game
