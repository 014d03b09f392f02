#pragma once
// KillCount: the HUD's kill total header in one of three styles (coin, nagura, slot digits), chosen by
// an A/B value. The display saturates ("99999", all slots "9"); the stored total does not.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/UI_KillCountType.h"

namespace engine {
class Text;
}

namespace game {

/// One header style's graphics: its root object and its texts (coin/nagura: the first is the number;
/// slot: one per digit, most significant first).
struct KillCountUiInfo {
    UI_KillCountType Type = UI_KillCountType::None;
    engine::Ref<engine::SceneObject> RootObj;
    std::vector<engine::Ref<engine::Text>> Texts;
};

class KillCount : public engine::Typed<KillCount, engine::Component> {
  public:
    std::vector<KillCountUiInfo> killCountUis;
    /// The header actually shown.
    UI_KillCountType CurrentKillCountType = UI_KillCountType::None;
    /// The requested style.
    UI_KillCountType ui_killCountType = UI_KillCountType::None;

    /// Hides every header, then shows the one the A/B value asks for.
    void Init();
    /// Shows the lifetime kill total; after every counted kill and once after each level load.
    void UpdateUI();

    KillCountUiInfo* coinHeader() { return Find(UI_KillCountType::CoinHeader); }
    KillCountUiInfo* naguraHeader() { return Find(UI_KillCountType::NaguraHeader); }
    KillCountUiInfo* slotHeader() { return Find(UI_KillCountType::SlotHeader); }

    /// The number shown by the coin and nagura headers: the total, or "99999" past five digits.
    static std::string HeaderText(int total);
    /// The slot digits: zero-padded to `slots` digits, or all "9" when the total has more digits.
    static std::vector<std::string> SlotTexts(int total, size_t slots);

  private:
    KillCountUiInfo* Find(UI_KillCountType type);
    void ApplyOverflow(int total);
    void SetHeaderNumbers(const std::string& text);
};

}  // namespace game
