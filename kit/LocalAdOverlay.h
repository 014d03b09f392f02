#pragma once
// LocalAdOverlay: draws the local mediation stand-in on the kit canvas: the full-screen
// advertisement with its countdown and close button (a rewarded one with its progress bar and a close
// that forfeits the reward), and the banner strip at the bottom. Taps on
// the advertisement or the banner are reported to the stand-in as clicks.

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace kit {

class AdService;
class LocalAdMediation;

class LocalAdOverlay : public engine::Typed<LocalAdOverlay, engine::Component> {
  public:
    /// The advertisement service whose stand-in this view shows.
    engine::Ref<AdService> adService;

    void Awake() override;
    void LateUpdate() override;

    bool FullScreenShown() const;
    bool BannerShown() const;
    /// The close button (tests press it).
    engine::Button* CloseButton() const { return close_.Get(); }
    engine::Button* AdBody() const { return body_.Get(); }
    /// The rewarded ad's progress bar (its fill spans the share of the countdown played).
    engine::SceneObject* Progress() const { return progress_.Get(); }

  private:
    LocalAdMediation* Mediation() const;
    void Build();

    engine::Ref<engine::SceneObject> fullScreen_, closeObject_, banner_, progress_;
    engine::Ref<engine::RectTransform> progressFill_;
    engine::Ref<engine::Button> close_, body_;
    engine::Ref<engine::Text> title_, countdown_;
    engine::Ref<engine::Image> bannerImage_;
};

}  // namespace kit
