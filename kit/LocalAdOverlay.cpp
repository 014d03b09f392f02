/*
 * Builds a full-screen ad and a banner strip from UI parts, then keeps them in step with the
 * mediation object by polling. Awake creates both trees once and leaves them hidden. Each
 * LateUpdate reads the current show, countdown, reward and close state from LocalAdMediation and
 * copies them into the stored widgets. Control flows the other way through the buttons, which pass
 * taps to the mediation and change nothing here themselves; the next LateUpdate shows the result.
 */
#include "kit/LocalAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "kit/AdService.h"
#include "kit/KitUiBuilder.h"
#include "kit/LocalAdMediation.h"

namespace kit {

void LocalAdOverlay::Awake() {
    // Build anchors its children to this object's rectangle, so one has to exist first; a
    // rectangle that is already there keeps its own layout.
    if (!Object().GetComponent<engine::RectTransform>())
        Object().AddComponent<engine::RectTransform>()->Stretch();
    Build();
}

LocalAdMediation* LocalAdOverlay::Mediation() const {
    auto* ads = adService.Get();
    // The cast gives null when the service runs on some other SDK type, and callers treat that
    // like having no service: nothing is shown and taps do nothing.
    return ads ? dynamic_cast<LocalAdMediation*>(ads->Sdk()) : nullptr;
}

void LocalAdOverlay::Build() {
    // The button handlers capture this handle rather than a bare this. Each tap tests it and then
    // looks up the mediation again, so a service assigned after Build is still found.
    engine::Ref<LocalAdOverlay> self(this);
    // Full-screen advertisement: a dark backdrop, a bright card that counts as the ad (taps click it).
    auto* screen = ui::Fill(Object(), "FullScreenAd");
    ui::Panel(*screen, {0.05f, 0.05f, 0.09f, 0.96f});
    fullScreen_ = &screen->Object();

    auto* card = ui::Child(screen->Object(), "Card", {0.08f, 0.22f}, {0.92f, 0.8f});
    body_ = ui::MakeButton(*card, "", {0.98f, 0.62f, 0.16f, 1}, [self] {
        if (auto* m = self ? self->Mediation() : nullptr) m->ClickAd();
    });
    auto* title = ui::Child(card->Object(), "Title", {0, 0.55f}, {1, 0.95f});
    title_ = ui::Label(*title, "ADVERTISEMENT", 96, {1, 1, 1, 1});
    auto* note = ui::Child(card->Object(), "Note", {0.05f, 0.2f}, {0.95f, 0.55f});
    ui::Label(*note, "Local stand-in of the ad network.\nTap here to click the ad.", 52,
              {0.2f, 0.1f, 0.05f, 1});

    auto* badge = ui::Child(screen->Object(), "Badge", {0, 1}, {0, 1}, {40, -130}, {180, -50});
    ui::Panel(*badge, {0.95f, 0.8f, 0.1f, 1}, false);
    auto* badgeText = ui::Fill(badge->Object(), "Caption");
    ui::Label(*badgeText, "Ad", 52, {0.1f, 0.1f, 0.1f, 1});

    auto* timer = ui::Child(screen->Object(), "Countdown", {0.1f, 0.1f}, {0.9f, 0.2f});
    countdown_ = ui::Label(*timer, "", 64, {0.9f, 0.9f, 0.9f, 1});

    // The rewarded ad's progress: a bar that fills over its countdown.
    auto* track = ui::Child(screen->Object(), "Progress", {0.1f, 0.07f}, {0.9f, 0.07f}, {0, -22}, {0, 22});
    ui::Panel(*track, {0.3f, 0.3f, 0.35f, 1}, false);
    auto* fill = ui::Child(track->Object(), "Fill", {0, 0}, {0, 1});
    ui::Panel(*fill, {0.3f, 0.85f, 0.4f, 1}, false);
    progress_ = &track->Object();
    progressFill_ = fill;

    auto* closeRect = ui::Child(screen->Object(), "Close", {1, 1}, {1, 1}, {-200, -200}, {-40, -40});
    close_ = ui::MakeButton(
        *closeRect, "X", {0.85f, 0.15f, 0.2f, 1},
        [self] {
            if (auto* m = self ? self->Mediation() : nullptr) m->Close();
        },
        90);
    closeObject_ = &closeRect->Object();

    // Banner strip along the bottom edge.
    auto* bannerRect = ui::Child(Object(), "Banner", {0, 0}, {1, 0}, {0, 0}, {0, 160});
    auto* bannerButton =
        ui::MakeButton(*bannerRect, "Banner ad (local stand-in)", {0.75f, 0.75f, 0.75f, 0.75f}, [self] {
            if (auto* m = self ? self->Mediation() : nullptr) m->ClickBanner();
        });
    if (auto* caption = ui::Caption(*bannerButton)) caption->color = {0.15f, 0.15f, 0.2f, 1};
    bannerImage_ = bannerRect->Object().GetComponent<engine::Image>();
    banner_ = &bannerRect->Object();
    // Both trees start hidden; from here on LateUpdate alone switches them.
    fullScreen_->SetActive(false);
    banner_->SetActive(false);
}

bool LocalAdOverlay::FullScreenShown() const { return fullScreen_ && fullScreen_->ActiveSelf(); }
bool LocalAdOverlay::BannerShown() const { return banner_ && banner_->ActiveSelf(); }

void LocalAdOverlay::LateUpdate() {
    LocalAdMediation* m = Mediation();
    if (m) m->AttachView();
    const bool full = m && m->CurrentShow() != LocalAdMediation::Showing::None;
    // A full-screen ad takes precedence: the banner is hidden while one is up and returns
    // afterwards if the mediation still wants it.
    const bool banner = m && m->BannerVisible() && !full;
    if (fullScreen_ && fullScreen_->ActiveSelf() != full) fullScreen_->SetActive(full);
    if (banner_ && banner_->ActiveSelf() != banner) banner_->SetActive(banner);
    // Past this point m cannot be null, because full is true only when m exists.
    if (!full) return;
    const bool rewarded = m->CurrentShow() == LocalAdMediation::Showing::Rewarded;
    if (title_) title_->text = rewarded ? "REWARDED AD" : "ADVERTISEMENT";
    if (countdown_) {
        // Rounding up keeps the display from reaching 0 early: 4.2 seconds left reads as 5, and
        // 0.3 still reads as 1.
        const int seconds = static_cast<int>(std::ceil(m->Countdown()));
        if (rewarded)
            countdown_->text = m->RewardGranted() ? "Reward granted - close the ad"
                                                  : "Reward in " + std::to_string(seconds) +
                                                        " s\nClosing now forfeits the reward";
        else
            countdown_->text =
                m->CanClose() ? "Close when ready" : "Close in " + std::to_string(seconds) + " s";
    }
    if (progress_ && progress_->ActiveSelf() != rewarded) progress_->SetActive(rewarded);
    if (rewarded && progressFill_) {
        const float length = m->CountdownLength();
        // The share already played: with a length of 30 and 12 left, 1 - 12/30 gives 0.6. A length
        // of 0 counts as finished, which also avoids dividing by zero.
        const float done = length > 0 ? std::clamp(1 - m->Countdown() / length, 0.0f, 1.0f) : 1.0f;
        // The fill is anchored from x = 0, so moving its right anchor to the share stretches it
        // across that part of the track.
        progressFill_->anchorMax = {done, 1};
    }
    if (closeObject_ && closeObject_->ActiveSelf() != m->CanClose()) closeObject_->SetActive(m->CanClose());
    if (bannerImage_) bannerImage_->color = m->BannerColor();
}

}  // namespace kit
