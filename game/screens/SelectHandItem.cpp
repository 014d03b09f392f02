/*
 * Sorts one hand into owned, obtainable by advertisement or still locked, and dresses the item's
 * children to match. Initialize copies the hand's table entry and derives the state from the
 * progress record in Main::user; the frame update and the click handlers then act on that state.
 * Equipping or unlocking a hand sets the window's selected flag, which is what ends the open
 * overlay's wait.
 */
#include "game/screens/SelectHandItem.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Main.h"
#include "game/screens/SelectHandWindow.h"
#include "kit/SystemService.h"

namespace game {
namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

kit::SystemService* Kit() {
    Main* main = Main::instance.Get();
    return main ? main->systemService.Get() : nullptr;
}

}  // namespace

bool SelectHandItem::Owned() const { return Contains(Main::user.handNames, handMaster.name); }

void SelectHandItem::Initialize(SelectHandWindow& owner, const HandMaster& hand) {
    window = &owner;
    handMaster = hand;
    bool owned = Owned();
    if (owned) {
        skipped = false;
        if (unlockLevelObject) unlockLevelObject->SetActive(false);
    } else {
        // A hand that is not owned becomes obtainable once its offer was declined or the cleared
        // levels exceed adLevel: with adLevel 5, level 5 still shows "Lv.5" and level 6 shows the
        // get button.
        skipped = Contains(Main::user.skippedHandNames, hand.name) || hand.adLevel < Main::user.level;
        if (unlockLevelObject) unlockLevelObject->SetActive(!skipped);
        if (unlockLevelText) unlockLevelText->text = "Lv." + std::to_string(hand.adLevel);
    }
    if (getButtonImage) getButtonImage->Object().SetActive(skipped);
    if (equippedMark) equippedMark->SetActive(owned && Main::user.handName == hand.name);
    UpdateGetButtonColor();
    if (handImage) {
        handImage->sprite = engine::Resources::TryLoad<engine::Sprite>("HandImages/Big/" + hand.name);
        handImage->color = owned || skipped ? kBright : kDark;
    }
}

void SelectHandItem::UpdateGetButtonColor() {
    kit::SystemService* kit = Kit();
    if (getButtonImage) getButtonImage->color = kit && kit->RewardedReady() ? kBright : kGrey;
}

void SelectHandItem::Update() {
    // Readiness can change while the item is on screen, so the colour is refreshed every frame,
    // but only for items that show the button.
    if (skipped) UpdateGetButtonColor();
}

void SelectHandItem::OnSelected() {
    if (!Owned()) return;
    Main::user.handName = handMaster.name;
    if (window) window->selected = true;
}

void SelectHandItem::OnGetButtonClicked() {
    kit::SystemService* kit = Kit();
    if (!skipped || !kit || !kit->RewardedReady() || kit->AdPlaying()) return;
    StartCoroutine(CoUnlock());
}

engine::Routine SelectHandItem::CoUnlock() {
    kit::SystemService* kit = Kit();
    if (!kit) co_return;
    co_yield kit->CoShowRewarded();
    // Showing the advertisement can take many frames, so the service is looked up again instead of
    // reusing the pointer from before the wait.
    kit = Kit();
    if (!kit) co_return;
    // The next advertisement is requested whether or not this one earned its reward.
    kit->LoadRewarded();
    if (!kit->LastRewardedReceived()) co_return;
    UserData& user = Main::user;
    user.handName = handMaster.name;
    if (!Contains(user.handNames, handMaster.name)) user.handNames.push_back(handMaster.name);
    // An owned hand leaves the skipped list, so its name does not stand in both.
    std::erase(user.skippedHandNames, handMaster.name);
    user.Save();
    skipped = false;
    if (window) window->selected = true;
}

}  // namespace game
