/*
 * Tracks how long the device has been offline and shows a blocking panel once a caller asks for it
 * and the tolerance has passed. ManualStart sets the tolerance, ManualUpdate counts time and
 * clears the visible flag, and CoTryShow sets the flag and waits on it. LateUpdate copies the flag
 * to the panel, so ManualUpdate must keep running or a waiting CoTryShow does not finish.
 */
#include "kit/NoConnectionWindow.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "kit/KitPlatform.h"
#include "kit/KitUiBuilder.h"

namespace kit {

void NoConnectionWindow::Awake() {
    if (!Object().GetComponent<engine::RectTransform>())
        Object().AddComponent<engine::RectTransform>()->Stretch();
    auto* screen = ui::Fill(Object(), "Panel");
    ui::Panel(*screen, {0, 0, 0, 0.75f});  // takes every tap while shown
    auto* card = ui::Child(screen->Object(), "Card", {0.1f, 0.38f}, {0.9f, 0.62f});
    ui::Panel(*card, {0.97f, 0.96f, 0.92f, 1});
    auto* title = ui::Child(card->Object(), "Title", {0, 0.55f}, {1, 0.95f});
    ui::Label(*title, "No internet connection", 64, {0.15f, 0.15f, 0.2f, 1});
    auto* note = ui::Child(card->Object(), "Note", {0.05f, 0.1f}, {0.95f, 0.5f});
    ui::Label(*note, "Connect to the internet to keep playing.\nThe game goes on by itself.", 44,
              {0.35f, 0.35f, 0.4f, 1});
    panel_ = &screen->Object();
    // ManualStart may run before or after Awake, so the panel takes the flag's current value.
    panel_->SetActive(visible_);
}

void NoConnectionWindow::LateUpdate() {
    if (panel_ && panel_->ActiveSelf() != visible_) panel_->SetActive(visible_);
}

bool NoConnectionWindow::Online() {
    // A platform hook, when set, overrides the engine's own reachability check.
    return KitPlatform::internetReachable ? KitPlatform::internetReachable()
                                          : engine::App::InternetReachable();
}

void NoConnectionWindow::ManualStart(int torrelanceSeconds) {
    tolerance_ = torrelanceSeconds;
    offlineSeconds_ = 0;
    visible_ = false;
}

void NoConnectionWindow::ManualUpdate(float dt) {
    const bool online = Online();
    // One online update resets the count, so separate short dropouts do not add up.
    offlineSeconds_ = online ? 0 : offlineSeconds_ + dt;
    if (visible_ && online) {
        visible_ = false;
        engine::Log::Info("NoConnectionWindow: hidden, the internet is reachable again");
    }
}

engine::Routine NoConnectionWindow::CoTryShow() {
    // Exactly the tolerance still passes: with 10, an offline time of 10.0 returns at once and
    // 10.1 shows the window.
    if (offlineSeconds_ <= static_cast<float>(tolerance_)) co_return;
    visible_ = true;
    engine::Log::Info("NoConnectionWindow: shown after " + std::to_string(static_cast<int>(offlineSeconds_)) +
                      " s offline");
    while (visible_) co_yield nullptr;
}

}  // namespace kit
