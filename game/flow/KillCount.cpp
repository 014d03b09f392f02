/*
 * Shows the lifetime kill total in the header style the A/B value asks for and pins the display
 * once the total has too many digits. Init hides the headers and activates the matching one;
 * UpdateUI then writes the total from Main::user and lets ApplyOverflow write over it where it
 * does not fit.
 */
#include "game/flow/KillCount.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Text.h"
#include "game/core/AbTests.h"
#include "game/flow/Main.h"

namespace game {
namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

std::string KillCount::HeaderText(int total) {
    std::string s = std::to_string(total);
    // 99999 still shows as it is; 100000 has six characters and saturates.
    return s.size() > 5 ? "99999" : s;
}

// 42 in five slots gives 0, 0, 0, 4, 2; 123456 gives five 9s.
std::vector<std::string> KillCount::SlotTexts(int total, size_t slots) {
    std::string s = std::to_string(total);
    if (s.size() > slots) return std::vector<std::string>(slots, "9");
    s.insert(0, slots - s.size(), '0');
    std::vector<std::string> digits;
    for (char c : s) digits.emplace_back(1, c);
    return digits;
}

// Null when no entry has the type. The pointer goes into killCountUis, so it must not be kept
// across a change of that list.
KillCountUiInfo* KillCount::Find(UI_KillCountType type) {
    for (auto& info : killCountUis)
        if (info.Type == type) return &info;
    return nullptr;
}

void KillCount::Init() {
    for (auto& info : killCountUis) {
        if (info.RootObj) info.RootObj->SetActive(false);
        for (auto& text : info.Texts) SetText(text, "");
    }
    ui_killCountType = AbTests::UI_KillCount;
    if (ui_killCountType != UI_KillCountType::None) {
        for (auto& info : killCountUis) {
            if (info.Type != ui_killCountType) continue;
            if (info.RootObj) info.RootObj->SetActive(true);
            // Set only from an entry that exists: a requested style without a header does not
            // become current, and UpdateUI returns early while the value is None.
            CurrentKillCountType = info.Type;
        }
    }
    if (CurrentKillCountType != UI_KillCountType::None) ApplyOverflow(Main::user.killCount);
}

void KillCount::SetHeaderNumbers(const std::string& text) {
    // Both number headers get the text; the inactive one is hidden, so the write does not show.
    for (KillCountUiInfo* header : {coinHeader(), naguraHeader()})
        if (header && !header->Texts.empty()) SetText(header->Texts[0], text);
}

void KillCount::UpdateUI() {
    if (CurrentKillCountType == UI_KillCountType::None) return;
    int total = Main::user.killCount;
    if (CurrentKillCountType == UI_KillCountType::SlotHeader) {
        if (KillCountUiInfo* slot = slotHeader()) {
            std::vector<std::string> digits = SlotTexts(total, slot->Texts.size());
            for (size_t i = 0; i < digits.size(); ++i) SetText(slot->Texts[i], digits[i]);
        }
    } else {
        SetHeaderNumbers(std::to_string(total));
    }
    ApplyOverflow(total);
}

void KillCount::ApplyOverflow(int total) {
    size_t digits = std::to_string(total).size();
    if (CurrentKillCountType == UI_KillCountType::SlotHeader) {
        KillCountUiInfo* slot = slotHeader();
        if (slot && digits > slot->Texts.size())
            for (auto& text : slot->Texts) SetText(text, "9");
    } else if (digits > 5) {
        SetHeaderNumbers("99999");
    }
}

}  // namespace game
