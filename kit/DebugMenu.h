#pragma once
// DebugMenu: the kit's debug menu (opened by the hidden tap command): versions, back-buffer size and
// DPI, the raw A/B values, FPS and level-move toggles, the no-connection window (made on request), the
// mediation debuggers, a save reset and the store review request.

#include <functional>
#include <string>

#include "kit/DebugMenuBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace kit {

class DebugMenu : public engine::Typed<DebugMenu, DebugMenuBase> {
  public:
    static constexpr const char* kTemplatePath = "Tamzo/Templates/DebugMenu";
    /// Deletes the game's own saved data after a reset (the game sets it).
    static inline std::function<void()> deleteUserData;
    /// Offline seconds the no-connection window made from the menu accepts before it holds the game.
    static constexpr int kConnectionTolerance = 5;

    void ManualStart(SystemService& systemService) override;
    void Show() override;
    void Hide() override;
    bool Visible() const override;
    void Update() override;

    /// The texts as shown (tests read them).
    std::string VersionsText() const;
    std::string ResolutionText() const;
    std::string TestGroupText() const;
    bool FpsToggle() const { return fpsOn_; }
    bool LevelMoveToggle() const { return levelMoveOn_; }
    /// Presses a control by its caption ("FPS", "Level move", "Reset", "Close"...).
    bool Press(const std::string& caption);

  private:
    void Build();
    void RefreshTestGroups();
    void SetToggleCaption(engine::Button* button, const char* name, bool on);

    engine::Ref<SystemService> systemService_;
    engine::Ref<engine::SceneObject> panel_;
    engine::Ref<engine::Text> versions_, resolution_, testGroups_;
    engine::Ref<engine::Button> fpsButton_, levelMoveButton_, connectionButton_;
    std::vector<std::pair<std::string, engine::Ref<engine::Button>>> buttons_;
    bool fpsOn_ = false, levelMoveOn_ = false;
    int frames_ = 0;
};

}  // namespace kit
