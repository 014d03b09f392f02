/*
 * Pushes level state out to the HUD widgets. Each widget is tested before use, so a scene may
 * leave some of them unset and the calls for those do nothing.
 */
#include "game/flow/MainUi.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/core/AbTests.h"
#include "game/flow/KillCount.h"
#include "game/flow/LevelCountABTest.h"

namespace game {

void MainUi::Init() {
    if (killCountUi) killCountUi->Init();
    if (levelCountAbTest) levelCountAbTest->SetBackgroundABTest(AbTests::Background);
}

void MainUi::UpdateLevelCount(int count) {
    if (levelText) levelText->SetText("Level " + std::to_string(count));
}

void MainUi::EnableHeader(bool on) {
    if (levelText) levelText->Object().SetActive(on);
    if (killCountUi) killCountUi->Object().SetActive(on);
}

void MainUi::UpdateKillCount() {
    if (killCountUi) killCountUi->UpdateUI();
}

void MainUi::HideFingerUi() {
    // The test looks at the whole hierarchy, so a finger hidden only through a parent keeps its
    // own active flag.
    if (fingerUi && fingerUi->ActiveInHierarchy()) fingerUi->SetActive(false);
}

void MainUi::SetEnableLevelResetButton(bool on) {
    if (levelResetButton) levelResetButton->SetActive(on);
}

}  // namespace game
