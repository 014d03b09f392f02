#pragma once
// Input: the raw pointer and key state of the current frame. The platform feeds it from window
// events before each frame; tests and the autoplay bot feed it the same way. Positions are pixels
// of the screen (back buffer), origin at the bottom-left.

#include <glm/glm.hpp>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class TouchType { Direct, Indirect, Stylus };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
    TouchType type = TouchType::Direct;
    /// Went down during this frame (also true when it already ended in the same frame).
    bool pressedThisFrame = false;
};

/// Held state and this frame's edges of one button or key.
struct InputButtonState {
    bool held = false, down = false, up = false;
};

class Input {
  public:
    static glm::vec3 MousePosition() { return {mouse_.x, mouse_.y, 0}; }
    static bool MousePresent() { return mousePresent_; }
    /// Button 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 MouseScrollDelta() { return scroll_; }

    static bool TouchSupported() { return true; }
    static int TouchCount() { return static_cast<int>(touches_.size()); }
    /// Touch `index` of this frame (0..TouchCount()-1).
    static const Touch& GetTouch(int index) { return touches_.at(size_t(index)); }

    /// Keys by lower-case ASCII code ('c') or the platform's key code.
    static bool GetKey(int key);
    static bool GetKeyDown(int key);
    static bool GetKeyUp(int key);

    /// False while the window is in the background.
    static bool HasFocus() { return focus_; }

    // --- feeding (platform, tests, bots) ---------------------------------------------------------
    /// Starts a new frame: ended touches leave, began/moved touches become stationary, edges clear.
    static void BeginFrame();
    static void FeedMousePosition(glm::vec2 pixels);
    static void FeedMouseButton(int button, bool down);
    static void FeedScroll(glm::vec2 delta);
    /// A finger went down (Began), moved (Moved) or lifted (Ended/Canceled) at `pixels`. The
    /// primary finger (the one that went down while no other was) also moves and presses the mouse,
    /// as phones report it; the platform's own copies of those mouse events change nothing more.
    static void FeedTouch(int fingerId, TouchPhase phase, glm::vec2 pixels);
    /// The touch alone, without the mouse copy.
    static void FeedTouchOnly(int fingerId, TouchPhase phase, glm::vec2 pixels);
    static void FeedKey(int key, bool down);
    /// Losing focus releases every held button, key and touch.
    static void FeedFocus(bool focused);
    static void SetMousePresent(bool present) { mousePresent_ = present; }
    /// Forgets everything (tests).
    static void Reset();

  private:
    using Button = InputButtonState;
    static inline glm::vec2 mouse_{0}, scroll_{0};
    static inline bool mousePresent_ = true, focus_ = true;
    static inline Button buttons_[3];
    static inline std::vector<Touch> touches_;
    static inline int primaryTouch_ = -1;
    static inline std::vector<std::pair<int, Button>> keys_;
    static Button& Key(int key);
};

}  // namespace engine
