// Template types of the UI.

#include <nlohmann/json.hpp>

#include "engine/assets/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Gives each enum value its text name for the reflection code. An explicit specialisation must be
// declared before the code that first uses it, so these tables stand above RegisterUiTypes. The
// array length is written by hand: a forgotten entry would still compile and leave a pair with a
// null name.
template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::pair<TextAnchor, const char*>, 9> values{
        {{TextAnchor::UpperLeft, "UpperLeft"},
         {TextAnchor::UpperCenter, "UpperCenter"},
         {TextAnchor::UpperRight, "UpperRight"},
         {TextAnchor::MiddleLeft, "MiddleLeft"},
         {TextAnchor::MiddleCenter, "MiddleCenter"},
         {TextAnchor::MiddleRight, "MiddleRight"},
         {TextAnchor::LowerLeft, "LowerLeft"},
         {TextAnchor::LowerCenter, "LowerCenter"},
         {TextAnchor::LowerRight, "LowerRight"}}};
};
template <>
struct EnumNames<ImageType> {
    static constexpr std::array<std::pair<ImageType, const char*>, 2> values{
        {{ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}}};
};
template <>
struct EnumNames<CanvasRenderMode> {
    static constexpr std::array<std::pair<CanvasRenderMode, const char*>, 2> values{
        {{CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
         {CanvasRenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"}}};
};
template <>
struct EnumNames<CanvasScaleMode> {
    static constexpr std::array<std::pair<CanvasScaleMode, const char*>, 2> values{
        {{CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
         {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}}};
};
template <>
struct EnumNames<ButtonTransition> {
    static constexpr std::array<std::pair<ButtonTransition, const char*>, 2> values{
        {{ButtonTransition::None, "None"}, {ButtonTransition::ColorTint, "ColorTint"}}};
};

// Each chain ties names to a type's members. Templates refer to members by these names, so
// renaming one breaks the data that uses it. Graphic is registered ahead of Image and Text, which
// name it as their base.
void RegisterUiTypes() {
    // Only the authored inputs are bound. The stored parent size and last written position are
    // left to Layout, whose first run places the element from anchoredPosition instead of reading
    // the Transform's position as a move.
    TypeBuilder<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    // The canvas's scaleFactor is not bound, since layout sets it on top canvases each time it
    // runs.
    TypeBuilder<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
    // This scaleFactor is the scaler's own, separate from the canvas's. Layout stores the result
    // of ScaleFor in the canvas, or 1 when the scaler is missing or disabled.
    TypeBuilder<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    // tintColor is not bound; drawing multiplies it into the vertex colours, so it changes the
    // look without touching the authored color.
    TypeBuilder<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Field("material", &Graphic::material);
    TypeBuilder<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in templates
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Method("SetNativeSize", &Image::SetNativeSize);
    // Writing these fields directly is enough to refresh the text, because the next mesh build
    // compares them with the values used last time.
    TypeBuilder<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("wrap", &Text::wrap)
        .CustomField("font",
                     [](Text& t, const nlohmann::json& j, BindContext&) {
                         // The returned string is the error message, and an empty one means
                         // success.
                         if (!j.is_string())
                             return std::string("expected a system font name such as \"DejaVuSans-Bold\"");
                         // Assigned before the check, so after an unknown name the font is null
                         // and the text uses the default font.
                         t.font = Font::System(j.get<std::string>());
                         if (!t.font) return "no system font named '" + j.get<std::string>() + "'";
                         return std::string();
                     })
        .Method("SetText", &Text::SetText);
    TypeBuilder<Shadow>("Shadow")
        .Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
    TypeBuilder<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("transition", &Button::transition)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("highlightedColor", &Button::highlightedColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .CustomField("onClick", [](Button& b, const nlohmann::json& j, BindContext& ctx) {
            // The bound calls live as long as the button's listener.
            auto list = std::make_shared<EventList>();
            // Read into a separate list first, so one that failed halfway is never attached to the
            // button; the error text goes back to the caller.
            std::string e = FieldCodec<EventList>::Read(j, *list, ctx);
            if (e.empty()) b.onClick.Add([list] { list->Invoke(); });
            return e;
        });
    TypeBuilder<EventSystem>("EventSystem").Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    // It has no fields to bind; the registration only makes its name known.
    TypeBuilder<DefaultInputModule>("DefaultInputModule");
    TypeBuilder<GraphicRaycaster>("GraphicRaycaster")
        .Field("alphaThreshold", &GraphicRaycaster::alphaThreshold);
}

}  // namespace engine
