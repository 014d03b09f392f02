#pragma once
// UiRewardHandWindow: the reward-hand offer shown over the showcase level. The player unlocks the
// offered hand by watching a rewarded advertisement, or declines with the skip button that appears
// after two seconds; declined hands are recorded so they are not offered again.

#include <string>

#include "engine/core/Ref.h"
#include "game/flow/Screens.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Level;
class UiButton;

class UiRewardHandWindow : public engine::Typed<UiRewardHandWindow, RewardOfferScreen> {
  public:
    /// Seconds of game time before the skip button shows.
    static constexpr float kSkipDelay = 2.0f;

    /// The visible panel, activated when the offer opens.
    engine::Ref<engine::SceneObject> root;
    engine::Ref<UiButton> playAdButton;
    engine::Ref<UiButton> skipAdButton;
    /// Optional: the offered hand's picture and name.
    engine::Ref<engine::Image> handImage;
    engine::Ref<engine::Text> handNameText;

    /// Runs the offer and finishes when the window has closed.
    engine::Routine CoOpen(Level& level) override;
    /// Clears the pending offer and destroys the window.
    void Close();

    /// "HandMagicGrabber" → "MAGIC GRABBER": the name a player reads.
    static std::string DisplayName(const std::string& handName);

    /// The offer's outcome once CoOpen has finished with a choice (for logs and tests).
    bool Unlocked() const { return unlockHand_; }

  private:
    bool unlockHand_ = false;
};

}  // namespace game
