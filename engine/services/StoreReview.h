#pragma once
// StoreReview: the in-app store review request. The stand-in shows a prompt through the presenter the
// UI installs (an overlay with a close button); headless runs, or runs without a presenter, finish at
// once.

#include <functional>

#include "engine/core/Routine.h"

namespace engine {

class StoreReview {
public:
    /// Asks for a review; the routine finishes when the prompt closes.
    static Routine CoRequestReview();
    /// The UI's way to show the prompt: it calls `close` when the player dismisses it.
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
