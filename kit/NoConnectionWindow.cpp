/*
 * ManualUpdate adds up offline time and CoTryShow waits on it, so ManualUpdate must keep running
 * during the wait or it never ends.
 */
#include "kit/NoConnectionWindow.h"

#include "kit/KitPlatform.h"

namespace kit {

// Without a reachability hook the device counts as online.
bool NoConnectionWindow::Online() {
    return !KitPlatform::internetReachable || KitPlatform::internetReachable();
}

void NoConnectionWindow::ManualStart(int torrelanceSeconds) {
    tolerance_ = torrelanceSeconds;
    offlineSeconds_ = 0;
    visible_ = false;
}

void NoConnectionWindow::ManualUpdate(float dt) {
    offlineSeconds_ = Online() ? 0 : offlineSeconds_ + dt;
    if (visible_ && Online()) visible_ = false;
}

engine::Routine NoConnectionWindow::CoTryShow() {
    if (offlineSeconds_ <= static_cast<float>(tolerance_)) co_return;
    visible_ = true;
    while (visible_) co_yield nullptr;
}

}  // namespace kit
