/*
 * Builds UI objects in code: the helpers add components to scene objects and return the main one
 * for the caller to adjust. Child creates an object with its rect, and Fill, which also makes the
 * caption of MakeButton, builds on it. Caption finds that text again by the child's name.
 */
#include "kit/KitUiBuilder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace kit::ui {

engine::RectTransform* Child(engine::SceneObject& parent, const std::string& name, glm::vec2 anchorMin,
                             glm::vec2 anchorMax, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    engine::SceneObject* object = parent.GetScene().CreateObject(name, &parent.GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = {0.5f, 0.5f};
    // Works with the centred pivot set above: for a full stretch, offsets (10, 20) and (-10, -20)
    // give a size delta of (-20, -40) at position 0, an even inset on opposite sides.
    rect->sizeDelta = offsetMax - offsetMin;
    rect->anchoredPosition = (offsetMin + offsetMax) * 0.5f;
    return rect;
}

engine::RectTransform* Fill(engine::SceneObject& parent, const std::string& name) {
    return Child(parent, name, {0, 0}, {1, 1});
}

engine::Image* Panel(engine::RectTransform& rect, glm::vec4 color, bool raycastTarget) {
    auto* image = rect.Object().AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

engine::Text* Label(engine::RectTransform& rect, const std::string& text, float fontSize, glm::vec4 color,
                    engine::TextAnchor alignment) {
    auto* label = rect.Object().AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Labels let the pointer through, so a caption lying over a button does not take its clicks.
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeButton(engine::RectTransform& rect, const std::string& caption, glm::vec4 color,
                           std::function<void()> onClick, float fontSize) {
    Panel(rect, color);
    auto* button = rect.Object().AddComponent<engine::Button>();
    button->onClick.Add(std::move(onClick));
    // Caption() searches for this exact name.
    auto* captionRect = Fill(rect.Object(), "Caption");
    Label(*captionRect, caption, fontSize, {1, 1, 1, 1});
    return button;
}

engine::Text* Caption(engine::Button& button) {
    for (auto& child : button.Object().Children())
        if (child->Name() == "Caption") return child->GetComponent<engine::Text>();
    return nullptr;
}

}  // namespace kit::ui
