/*
 * Turns raw pointer, key and focus events into state that can be polled during one frame. The Feed
 * functions record held states and mark edges, the getters read them, and BeginFrame wipes the
 * edges, the scroll and the touch movement. BeginFrame must therefore run before a frame's events
 * are fed, or their edges are gone before they can be read. All state is static and shared by
 * every caller.
 */
#include "engine/ui/Input.h"

#include <algorithm>

namespace engine {

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && buttons_[b].held; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && buttons_[b].down; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && buttons_[b].up; }

// Finds a key's state by linear search and adds a released entry for a key not seen before, so
// even a plain query can grow the list. The reference is good only until the next entry is added
// or the list is cleared.
Input::Button& Input::Key(int key) {
    for (auto& [k, b] : keys_)
        if (k == key) return b;
    keys_.push_back({key, Button{}});
    return keys_.back().second;
}
bool Input::GetKey(int key) { return Key(key).held; }
bool Input::GetKeyDown(int key) { return Key(key).down; }
bool Input::GetKeyUp(int key) { return Key(key).up; }

void Input::BeginFrame() {
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0);
        t.pressedThisFrame = false;
    }
    for (auto& b : buttons_) b.down = b.up = false;
    for (auto& [k, b] : keys_) b.down = b.up = false;
    scroll_ = glm::vec2(0);
}

void Input::FeedMousePosition(glm::vec2 p) { mouse_ = p; }

void Input::FeedMouseButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    Button& b = buttons_[button];
    // Edges arise only from a change of state, so a repeated press while held marks nothing. A
    // press and a release within one frame leave both edges set.
    if (down && !b.held) b.down = true;
    if (!down && b.held) b.up = true;
    b.held = down;
}

void Input::FeedScroll(glm::vec2 d) { scroll_ += d; }

void Input::FeedTouch(int id, TouchPhase phase, glm::vec2 p) {
    FeedTouchOnly(id, phase, p);
    // As on phones, the primary finger (down while no other was) also drives the mouse.
    if (phase == TouchPhase::Began && primaryTouch_ < 0) {
        bool others = false;
        for (auto& t : touches_)
            others |= t.fingerId != id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        if (!others) primaryTouch_ = id;
    }
    if (id != primaryTouch_) return;
    mouse_ = p;
    if (phase == TouchPhase::Began) FeedMouseButton(0, true);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        FeedMouseButton(0, false);
        primaryTouch_ = -1;
    }
}

void Input::FeedTouchOnly(int id, TouchPhase phase, glm::vec2 p) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == id; });
    if (phase == TouchPhase::Began) {
        if (it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled)
            return;
        if (it != touches_.end()) touches_.erase(it);  // lifted and pressed again within one frame
        Touch t;
        t.fingerId = id;
        t.position = p;
        t.phase = TouchPhase::Began;
        t.pressedThisFrame = true;
        touches_.push_back(t);
        return;
    }
    if (it == touches_.end()) return;
    // Several moves in a frame add up: from x 10 to 14 and then 17 the delta is 4 + 3 = 7.
    it->deltaPosition += p - it->position;
    it->position = p;
    if (phase == TouchPhase::Moved) {
        // A touch that began this frame keeps Began although it moves, so the start is not hidden
        // from readers.
        if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
    } else {
        it->phase = phase;
    }
}

void Input::FeedKey(int key, bool down) {
    Button& b = Key(key);
    if (down && !b.held) b.down = true;
    if (!down && b.held) b.up = true;
    b.held = down;
}

void Input::FeedFocus(bool focused) {
    focus_ = focused;
    if (focused) return;
    for (int i = 0; i < 3; ++i) FeedMouseButton(i, false);
    for (auto& [k, b] : keys_) {
        if (b.held) b.up = true;
        b.held = false;
    }
    // Canceled touches stay listed until the next BeginFrame, so their end can still be seen.
    for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    primaryTouch_ = -1;
}

void Input::Reset() {
    mouse_ = scroll_ = glm::vec2(0);
    mousePresent_ = true;
    focus_ = true;
    for (auto& b : buttons_) b = Button{};
    touches_.clear();
    keys_.clear();
    primaryTouch_ = -1;
}

}  // namespace engine
