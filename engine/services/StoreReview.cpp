#include "engine/services/StoreReview.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace engine {

void StoreReview::SetPresenter(std::function<void(std::function<void()>)> presenter) {
    presenter_ = std::move(presenter);
}

Routine StoreReview::CoRequestReview() {
    ++requests_;
    Log::Info("StoreReview: review requested");
    if (App::IsHeadless() || !presenter_) {
        Log::Info("StoreReview: no prompt to show; done");
        co_return;
    }
    open_ = true;
    presenter_([] { open_ = false; });
    co_yield WaitUntil{[] { return !open_; }};
    Log::Info("StoreReview: prompt closed");
}

}  // namespace engine
