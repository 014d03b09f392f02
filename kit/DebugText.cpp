#include "kit/DebugText.h"

#include "engine/core/TypeInfo.h"
#include "kit/KitUi.h"

namespace kit {

const engine::TypeInfo* DebugText::Type() const { return engine::TypeOf<DebugText>(); }

void DebugText::SetText(std::string text) {
    if (text == text_ && !glyphs_.empty()) return;
    text_ = std::move(text);
    glyphs_ = Layout(text_, charWidth, charSpace, lineHeight, margin);
}

std::vector<DebugText::Quad> DebugText::Layout(const std::string& text, float charWidth, float charSpace,
                                               float lineHeight, float margin) {
    std::vector<Quad> quads;
    glm::vec2 pen(margin, margin);
    const float cell = 1.0f / 16.0f;
    for (unsigned char c : text) {
        if (c == '\n') {
            pen = {margin, pen.y + lineHeight};
            continue;
        }
        if (c > 32) {
            float u = static_cast<float>(c % 16) * cell, v = static_cast<float>(c / 16) * cell;
            quads.push_back({pen, pen + glm::vec2(charWidth, 2 * charWidth), {u, v}, {u + cell, v + cell}});
        }
        pen.x += charWidth + charSpace;
    }
    return quads;
}

void DebugText::SetVisible(bool visible) { visible_ = visible; }

void DebugText::LateUpdate() {
    if (visible_ && KitUi::drawDebugText) KitUi::drawDebugText(*this);
}

}  // namespace kit
