// UI screens as templates: canvases, texts, images and button bindings.

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/assets/TempDir.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// Writes a screen template to a temporary directory, instantiates it under the fixture's canvas
// and checks fields that came from the JSON. It then feeds a tap through the fixture's touch queue
// and expects the button's onClick binding to have called SetText on the label. The component
// types are registered and the resource root is set before Instantiate, which depends on both.
TEST(UiTemplate, ButtonBindingRunsOnATap) {
    test::UiFixture f;
    test::TempDir dir;
    RegisterAssetTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    Resources::SetRoot(dir.path);
    // The binding refers to Label, a sibling that appears later in the file, so the reference has
    // to resolve to an object declared after the button.
    dir.Write("Windows/Retry.json", R"({"name": "Retry", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [
        {"name": "Button", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
             "anchoredPosition": [0, 100], "sizeDelta": [400, 150]},
            {"type": "Image", "color": [1, 0.5, 0, 1], "imageType": "Sliced"},
            {"type": "Button", "onClick": [{"target": {"ref": "Label", "component": "Text"}, "method": "SetText", "arg": "Clicked"}]}]},
        {"name": "Label", "components": [
            {"type": "RectTransform", "sizeDelta": [600, 100]},
            {"type": "Text", "text": "Retry?", "fontSize": 50, "alignment": "MiddleCenter", "raycastTarget": false}]}]})");
    LogCapture log;
    SceneObject* screen = Templates::Instantiate("Windows/Retry", &f.canvasObject->GetTransform());
    ASSERT_NE(screen, nullptr) << (log.Entries().empty() ? "" : log.Entries().back().message);
    Text* label = screen->GetTransform().Find("Label")->Object().GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Retry?");
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    // "type" names the component, so the image's own kind has a field name of its own.
    EXPECT_EQ(screen->GetTransform().Find("Button")->Object().GetComponent<Image>()->type, ImageType::Sliced);
    f.Step();
    // The button sits at the bottom centre: reference (340..740, 100..250) -> screen (170..370, 50..125).
    f.Down(1, {270, 80});
    // Down and Up only queue touches; the next Step feeds both, so a press and release within one
    // frame must count as a click. Screen (270, 80) is reference (540, 160), inside the button.
    f.Up(1, {270, 80});
    f.Step();
    EXPECT_EQ(label->text, "Clicked");
    Resources::ClearCache();
}

}  // namespace
}  // namespace engine
