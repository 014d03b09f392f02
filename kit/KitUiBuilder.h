#pragma once
// Small helpers that build the kit's screens by code: rect children, panels, labels and buttons.
// Rects are in canvas units of a 1080 x 1920 reference screen.

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kit::ui {

/// A child of `parent` with a rect anchored between `anchorMin` and `anchorMax` of the parent, grown
/// by `offsetMin` / `offsetMax` at those corners (canvas units).
engine::RectTransform* Child(engine::SceneObject& parent, const std::string& name, glm::vec2 anchorMin,
                             glm::vec2 anchorMax, glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0});
/// A child filling `parent`.
engine::RectTransform* Fill(engine::SceneObject& parent, const std::string& name);
engine::Image* Panel(engine::RectTransform& rect, glm::vec4 color, bool raycastTarget = true);
engine::Text* Label(engine::RectTransform& rect, const std::string& text, float fontSize, glm::vec4 color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
/// A coloured button with a centred caption; `onClick` runs on each click.
engine::Button* MakeButton(engine::RectTransform& rect, const std::string& caption, glm::vec4 color,
                           std::function<void()> onClick, float fontSize = 44);
/// The caption text of a button made by MakeButton.
engine::Text* Caption(engine::Button& button);

}  // namespace kit::ui
