#pragma once
// MainUi: the HUD of a level: level number, kill total header, level-reset button, finger hint and
// the root under which the reward and hand windows are placed.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
namespace kit {
class LevelComplete;
}

namespace game {

class KillCount;
class LevelCountABTest;

class MainUi : public engine::Typed<MainUi, engine::Component> {
  public:
    engine::Ref<kit::LevelComplete> levelComplete;
    engine::Ref<engine::SceneObject> levelResetButton;
    engine::Ref<engine::Text> levelText;
    engine::Ref<KillCount> killCountUi;
    engine::Ref<engine::SceneObject> fingerUi;
    engine::Ref<engine::SceneObject> windowRoot;
    engine::Ref<LevelCountABTest> levelCountAbTest;

    /// The kit's level-complete banner, or null.
    kit::LevelComplete* LevelComplete() const { return levelComplete.Get(); }

    /// After each normal level load: the kill header and the level text colour.
    void Init();
    /// "Level " followed by the count.
    void UpdateLevelCount(int count);
    /// Shows or hides the level text and the kill header.
    void EnableHeader(bool on);
    void UpdateKillCount();
    void HideFingerUi();
    void SetEnableLevelResetButton(bool on);
};

}  // namespace game
