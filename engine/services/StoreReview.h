#pragma once
// StoreReview: the in-app store review request. The stand-in shows an overlay with a close button in
// the current scene (or through a presenter a game installs); headless runs finish at once.

#include <functional>

#include "engine/core/Routine.h"

namespace engine {

class StoreReview {
public:
    /// Asks for a review; the routine finishes when the prompt closes.
    static Routine CoRequestReview();
    /// Replaces the built-in overlay: the presenter calls `close` when the player dismisses the prompt.
    static void SetPresenter(std::function<void(std::function<void()> close)> presenter);
    static bool PromptOpen() { return open_; }
    /// Closes an open prompt (the presenter's close does the same).
    static void ClosePrompt() { open_ = false; }
    static int RequestCount() { return requests_; }

private:
    static inline std::function<void(std::function<void()>)> presenter_;
    static inline bool open_ = false;
    static inline int requests_ = 0;
};

}  // namespace engine
