/*
 * Carries a pending reward offer from Main::game to its outcome in the saved progress record.
 * CoOpen leaves early when there is no offer or its advertisement is not ready; otherwise it hides
 * parts of the level's UI, waits frame by frame for a button, records the hand as owned or
 * skipped, saves, and puts the UI back. Each of these paths ends in Close, which clears the offer
 * and destroys the window.
 */
#include "game/screens/UiRewardHandWindow.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/KillCount.h"
#include "game/flow/Main.h"
#include "game/flow/MainUi.h"
#include "game/progression/UiButton.h"
#include "kit/SystemService.h"

namespace game {
namespace {

// Keeps the name lists free of duplicates: a name already present leaves the list and its order
// unchanged.
void AppendOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

std::string UiRewardHandWindow::DisplayName(const std::string& handName) {
    // Searching backwards from position 0 can match only at the very start, so "MagicHand" keeps
    // its ending and reads "MAGIC HAND".
    std::string name = handName.rfind("Hand", 0) == 0 ? handName.substr(4) : handName;
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // Each capital after the first character starts a new word, so a run of capitals is split
        // too: "ABTest" gives "A B TEST".
        if (i > 0 && c >= 'A' && c <= 'Z') out += ' ';
        out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return out;
}

engine::Routine UiRewardHandWindow::CoOpen(Level&) {
    Main* main = Main::instance.Get();
    kit::SystemService* kit = main ? main->systemService.Get() : nullptr;
    if (!Main::game.rewardData) {
        Close();
        co_return;
    }
    // A copy, so the offer stays the same through the many frames of the wait even if the stored
    // one is reset meanwhile.
    const RewardHandData offer = *Main::game.rewardData;
    if (offer.ad && !(kit && kit->RewardedReady())) {
        Close();  // neither unlocked nor skipped: it can be offered again after a later level
        co_return;
    }
    engine::Log::Info("[UiRewardHandWindow.CoOpen] " + offer.handMaster.name + " " +
                      (offer.ad ? "True" : "False"));

    MainUi* ui = main ? main->mainUi.Get() : nullptr;
    engine::SceneObject* levelText = ui && ui->levelText ? &ui->levelText->Object() : nullptr;
    engine::SceneObject* killCount = ui && ui->killCountUi ? &ui->killCountUi->Object() : nullptr;
    // The retry button too: it sits where the offer's banner is, and a retry would end the showcase.
    engine::SceneObject* retry = ui ? ui->levelResetButton.Get() : nullptr;
    // The states are remembered before hiding, so that an element already hidden when the offer
    // opened stays hidden after it.
    bool levelTextActive = levelText && levelText->ActiveSelf();
    bool killCountActive = killCount && killCount->ActiveSelf();
    bool retryActive = retry && retry->ActiveSelf();
    if (levelText) levelText->SetActive(false);
    if (killCount) killCount->SetActive(false);
    if (retry) retry->SetActive(false);
    if (ui) ui->HideFingerUi();

    if (handImage)
        handImage->sprite =
            engine::Resources::TryLoad<engine::Sprite>("HandImages/Big/" + offer.handMaster.name);
    if (handNameText) handNameText->text = DisplayName(offer.handMaster.name);
    if (playAdButton) playAdButton->Object().SetActive(offer.ad);
    if (skipAdButton) skipAdButton->Object().SetActive(false);
    if (root) root->SetActive(true);
    unlockHand_ = false;
    float time = 0;
    while (true) {
        time += engine::Time::DeltaTime();
        // Only advertisement offers get the skip button, once the summed frame times exceed
        // kSkipDelay.
        if (time > kSkipDelay && offer.ad && skipAdButton) skipAdButton->Object().SetActive(true);
        if (playAdButton && playAdButton->justClicked) {
            if (engine::App::IsDevelopment()) engine::Log::Info("[UiRewardWindow] OnClick PlayAdButton");
            if (kit) {
                co_yield kit->CoShowRewarded();
                // An advertisement that ends without its reward leaves unlockHand_ false, and the
                // offer is then recorded as skipped.
                if (kit->LastRewardedReceived()) unlockHand_ = true;
                kit->LoadRewarded();
            }
            break;
        }
        // The extra check ignores a click flag while the button is not visible.
        if (skipAdButton && skipAdButton->justClicked && skipAdButton->Object().ActiveInHierarchy()) {
            if (engine::App::IsDevelopment()) engine::Log::Info("[UiRewardWindow] OnClick SkipAdButton");
            break;
        }
        co_yield nullptr;
    }

    UserData& user = Main::user;
    const std::string& name = offer.handMaster.name;
    if (unlockHand_) {
        user.handName = name;
        AppendOnce(user.handNames, name);
    } else {
        AppendOnce(user.skippedHandNames, name);
    }
    // Either outcome is written before the window is destroyed.
    user.Save();
    if (levelText) levelText->SetActive(levelTextActive);
    if (killCount) killCount->SetActive(killCountActive);
    if (retry) retry->SetActive(retryActive);
    Close();
}

void UiRewardHandWindow::Close() {
    Main::game.rewardData.reset();
    engine::Destroy(&Object());
}

}  // namespace game
