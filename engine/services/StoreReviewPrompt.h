#pragma once
// The store review stand-in's overlay for windowed runs: a dimmed screen, a panel that asks for a
// rating, and a close button.

#include <functional>

namespace engine {

class Scene;

/// Builds the overlay "StoreReviewPrompt" in `scene`; `close` runs (and the overlay goes) when the
/// close button is clicked.
void ShowStoreReviewPrompt(Scene& scene, std::function<void()> close);

}  // namespace engine
