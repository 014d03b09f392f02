/*
 * Runs a review request as a routine that opens a prompt and waits on the shared open_ flag, which
 * the prompt's close callback or ClosePrompt clears.
 */
#include "engine/services/StoreReview.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/StoreReviewPrompt.h"

namespace engine {

void StoreReview::SetPresenter(std::function<void(std::function<void()>)> presenter) {
    presenter_ = std::move(presenter);
}

Routine StoreReview::CoRequestReview() {
    ++requests_;
    Log::Info("StoreReview: review requested");
    Scene* scene = Scene::Current();
    if (App::IsHeadless() || (!presenter_ && !scene)) {
        Log::Info("StoreReview: no prompt to show; done");
        co_return;
    }
    // Set before the prompt is shown: a presenter may call close at once, and setting the flag
    // afterwards would leave the routine waiting.
    open_ = true;
    if (presenter_)
        presenter_([] { open_ = false; });
    else
        ShowStoreReviewPrompt(*scene, [] { open_ = false; });
    co_yield WaitUntil{[] { return !open_; }};
    Log::Info("StoreReview: prompt closed");
}

}  // namespace engine
