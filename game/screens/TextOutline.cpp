/*
 * Rebuilds the vertex stream as shifted, recoloured copies followed by the original, because later
 * triangles are painted over earlier ones.
 */
#include "game/screens/TextOutline.h"

#include <cmath>

#include "engine/core/TypeInfo.h"

namespace game {

void TextOutline::ModifyMesh(std::vector<engine::UIVertex>& stream) {
    if (!IsActiveAndEnabled()) return;
    source_.assign(stream.begin(), stream.end());
    out_.clear();
    out_.reserve(source_.size() * (amount + 1));
    for (int i = 0; i < amount; ++i) {
        float a = glm::radians(360.0f / amount * i);
        glm::vec3 shift(std::cos(a) * offset, std::sin(a) * offset, 0);
        for (engine::UIVertex v : source_) {
            v.position += shift;
            // The text's own alpha scales the outline's, so both fade together: 0.5 under an
            // opaque outline colour gives 0.5.
            v.color = glm::vec4(glm::vec3(color), color.a * v.color.a);
            out_.push_back(v);
        }
    }
    out_.insert(out_.end(), source_.begin(), source_.end());
    stream.swap(out_);
}

}  // namespace game
