/*
 * Builds a full-size panel of text blocks and buttons in code and turns each press into a call on
 * the system service. ManualStart has to come first: it stores the service, builds the panel and
 * leaves it hidden. Show then brings the panel up with fresh texts, and Update keeps the
 * resolution line current while it is open. The service is held by a checked reference, so without
 * it the texts fall back to defaults and the buttons skip their service calls.
 */
#include "kit/DebugMenu.h"

#include <sys/utsname.h>

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "kit/KitUiBuilder.h"
#include "kit/SystemService.h"

namespace kit {
namespace {

std::string PlatformVersion() {
    utsname u{};
    // A failed uname still yields a usable line; otherwise the result is system name and release,
    // such as "Linux 6.1.0".
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace

void DebugMenu::ManualStart(SystemService& systemService) {
    systemService_ = &systemService;
    // Stretches only a transform it has just added, so a layout that came with the object is left
    // as it is.
    if (!Object().GetComponent<engine::RectTransform>())
        Object().AddComponent<engine::RectTransform>()->Stretch();
    Build();
    Hide();
}

std::string DebugMenu::VersionsText() const {
    const SystemService* s = systemService_.Get();
    return "app: " + engine::App::Version() + "\nbuild: " + std::to_string(s ? s->BuildVersion() : 0) + "\n" +
           PlatformVersion();
}

std::string DebugMenu::ResolutionText() const {
    const SystemService* s = systemService_.Get();
    // Width and height fall back to the screen size separately, each when the service is gone or
    // has no positive applied value.
    const int w = s && s->AppliedWidth() > 0 ? s->AppliedWidth() : engine::App::ScreenWidth();
    const int h = s && s->AppliedHeight() > 0 ? s->AppliedHeight() : engine::App::ScreenHeight();
    char text[96];
    // %g drops trailing zeros, so 1080, 1920 and 96.0f read "1080 x 1920 96dpi"; without a service
    // the DPI shows as 0.
    std::snprintf(text, sizeof text, "%d x %d %gdpi", w, h, s ? s->ScreenDpi() : 0.0f);
    return text;
}

std::string DebugMenu::TestGroupText() const {
    std::string text;
    if (const SystemService* s = systemService_.Get()) {
        const auto& values = s->GetSaveData().testGroupValues;
        // The number is the value's position in the save data: {"a", "b"} gives "0: a" and "1: b"
        // on separate lines.
        for (size_t i = 0; i < values.size(); ++i) text += std::to_string(i) + ": " + values[i] + "\n";
    }
    return text;
}

void DebugMenu::SetToggleCaption(engine::Button* button, const char* name, bool on) {
    // A null button or one without a caption is passed over. With `on` set, "FPS" becomes "[x]
    // FPS".
    if (auto* caption = button ? ui::Caption(*button) : nullptr)
        caption->text = std::string(on ? "[x] " : "[ ] ") + name;
}

void DebugMenu::Build() {
    // The click handlers capture this reference instead of `this`, so a click after the menu is
    // destroyed does nothing.
    engine::Ref<DebugMenu> self(this);
    auto* panel = ui::Fill(Object(), "Panel");
    ui::Panel(*panel, {0.08f, 0.1f, 0.16f, 0.94f});
    // Show and Hide switch only this child; the menu's own object is left alone.
    panel_ = &panel->Object();
    engine::SceneObject& p = panel->Object();

    auto* title = ui::Child(p, "Title", {0, 1}, {1, 1}, {40, -150}, {-40, -40});
    ui::Label(*title, "DEBUG MENU", 72, {1, 0.85f, 0.3f, 1}, engine::TextAnchor::MiddleLeft);
    auto* versions = ui::Child(p, "Versions", {0, 1}, {1, 1}, {40, -360}, {-40, -160});
    versions_ =
        ui::Label(*versions, VersionsText(), 44, {0.9f, 0.9f, 0.95f, 1}, engine::TextAnchor::UpperLeft);
    auto* resolution = ui::Child(p, "Resolution", {0, 1}, {1, 1}, {40, -440}, {-40, -370});
    resolution_ =
        ui::Label(*resolution, ResolutionText(), 44, {0.6f, 0.9f, 1, 1}, engine::TextAnchor::UpperLeft);
    auto* groups = ui::Child(p, "TestGroups", {0, 1}, {1, 1}, {40, -900}, {-40, -460});
    testGroups_ = ui::Label(*groups, TestGroupText(), 40, {0.8f, 1, 0.8f, 1}, engine::TextAnchor::UpperLeft);

    struct Control {
        const char* caption;
        std::function<void(DebugMenu&)> action;
    };
    // The order matters: the first three entries are picked out by index below to become the
    // toggle buttons. An action gets the menu as an argument, so it needs no captures of its own.
    const Control controls[] = {
        {"FPS",
         [](DebugMenu& m) {
             // The flag and caption flip even without a service; only the forwarded call is
             // skipped.
             m.fpsOn_ = !m.fpsOn_;
             m.SetToggleCaption(m.fpsButton_.Get(), "FPS", m.fpsOn_);
             if (auto* s = m.systemService_.Get()) s->SetEnableFpsView(m.fpsOn_);
         }},
        {"Level move",
         [](DebugMenu& m) {
             m.levelMoveOn_ = !m.levelMoveOn_;
             m.SetToggleCaption(m.levelMoveButton_.Get(), "Level move", m.levelMoveOn_);
             if (auto* s = m.systemService_.Get()) s->SetEnableLevelMoveDebug(m.levelMoveOn_);
         }},
        {"No-connection window",
         [](DebugMenu& m) {
             auto* s = m.systemService_.Get();
             if (!s) return;
             s->InitNoConnectionWindow(kConnectionTolerance);
             // The mark is read back from the service after the call, so it shows whether a window
             // exists, not how often the button was pressed.
             m.SetToggleCaption(m.connectionButton_.Get(), "No-connection window",
                                s->GetNoConnectionWindow());
         }},
        {"Show MediationDebugger",
         [](DebugMenu& m) {
             engine::Log::Info("Show MediationDebugger");
             if (auto* s = m.systemService_.Get()) s->ShowMediationDebugger();
         }},
        {"Show CreativeDebugger",
         [](DebugMenu& m) {
             engine::Log::Info("Show CreativeDebugger");
             if (auto* s = m.systemService_.Get()) s->ShowCreativeDebugger();
         }},
        {"Reset",
         [](DebugMenu& m) {
             // The kit's save is reset first, then the game's own data if a hook is set. The test
             // groups are re-read last because they come from the save data that was just reset.
             if (auto* s = m.systemService_.Get()) s->ResetSaveData();
             if (deleteUserData) deleteUserData();
             m.RefreshTestGroups();
         }},
        {"In-app review",
         [](DebugMenu& m) {
             if (auto* s = m.systemService_.Get()) s->RequestInAppReviewForDebug();
         }},
        {"Close", [](DebugMenu& m) { m.Hide(); }},
    };
    // The buttons end above the banner's slot at the bottom: the banner draws over the debug views.
    float top = 0.58f;
    // Each button takes one step less a gap of 0.008. Eight of them run from 0.58 down to 0.14 of
    // the panel height, so another entry would reach to 0.084.
    const float step = 0.056f;
    for (const auto& c : controls) {
        auto* rect = ui::Child(p, c.caption, {0.08f, top - step + 0.008f}, {0.92f, top});
        // Copied because `controls` is local to Build while the click handler lives on with the
        // button.
        auto action = c.action;
        auto* button = ui::MakeButton(*rect, c.caption, {0.2f, 0.36f, 0.62f, 1}, [self, action] {
            if (self) action(*self);
        });
        // The plain caption is stored as the key, so Press("FPS") still matches when the button
        // itself reads "[x] FPS".
        buttons_.emplace_back(c.caption, button);
        top -= step;
    }
    fpsButton_ = buttons_[0].second;
    levelMoveButton_ = buttons_[1].second;
    connectionButton_ = buttons_[2].second;
    SetToggleCaption(fpsButton_.Get(), "FPS", false);  // they start off without firing
    SetToggleCaption(levelMoveButton_.Get(), "Level move", false);
    SetToggleCaption(connectionButton_.Get(), "No-connection window",
                     systemService_ && systemService_->GetNoConnectionWindow());
}

// Goes through the button's click event and so runs the same handler as a real click, even while
// the panel is hidden. The match is exact; an unknown caption or a destroyed button gives false.
bool DebugMenu::Press(const std::string& caption) {
    for (auto& [name, button] : buttons_) {
        if (name == caption && button) {
            button->onClick.Invoke();
            return true;
        }
    }
    return false;
}

void DebugMenu::RefreshTestGroups() {
    if (testGroups_) testGroups_->text = TestGroupText();
}

void DebugMenu::Show() {
    // The texts are computed again on every opening, since the service's values may have changed
    // while the menu was hidden.
    if (panel_) panel_->SetActive(true);
    if (versions_) versions_->text = VersionsText();
    if (resolution_) resolution_->text = ResolutionText();
    RefreshTestGroups();
}

void DebugMenu::Hide() {
    if (panel_) panel_->SetActive(false);
}

bool DebugMenu::Visible() const { return panel_ && panel_->ActiveSelf(); }

void DebugMenu::Update() {
    if (!Visible()) return;
    // True on every 64th visible frame; hidden frames return earlier and are not counted.
    if ((++frames_ & 63) == 0 && resolution_) resolution_->text = ResolutionText();
}

}  // namespace kit
