/*
 * Draws a sprite, or plain colour without one, over the element's rect. OnPopulateMesh first fits
 * the rect to the sprite's aspect if asked, then emits either one quad or a grid of up to nine.
 * Rects start as x, y, width, height and become edge coordinates for the quads.
 */
#include "engine/ui/Image.h"

#include "engine/core/TypeInfo.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::shared_ptr<const Texture> Image::MainTexture() const {
    return sprite && sprite->texture ? sprite->texture : Texture::White();
}

void Image::SetNativeSize() {
    if (RectTransform* rt = GetRectTransform(); rt && sprite) rt->SetSize(sprite->Size());
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    glm::vec4 r = rt->Rect();
    glm::vec4 uv = sprite ? sprite->Uv() : glm::vec4(0, 0, 1, 1);
    if (preserveAspect && sprite && sprite->rect.z > 0 && sprite->rect.w > 0 && r.z > 0 && r.w > 0) {
        // A 100x50 sprite in a 300x100 rect has want 2 and have 3: the width becomes 200, and a
        // pivot of 0.5 moves x by 50.
        float want = sprite->rect.z / sprite->rect.w, have = r.z / r.w;
        if (have > want) {
            float w = r.w * want;
            r.x += (r.z - w) * rt->pivot.x;
            r.z = w;
        } else {
            float h = r.z / want;
            r.y += (r.w - h) * rt->pivot.y;
            r.w = h;
        }
    }
    auto quad = [&](glm::vec4 p, glm::vec4 t) {
        vh.AddQuad({{p.x, p.y, 0}, color, {t.x, t.y}}, {{p.x, p.w, 0}, color, {t.x, t.w}},
                   {{p.z, p.w, 0}, color, {t.z, t.w}}, {{p.z, p.y, 0}, color, {t.z, t.y}});
    };
    // Sliced images without a border or texture also end here, as one stretched quad.
    if (type == ImageType::Simple || !sprite || !sprite->HasBorder() || !sprite->texture) {
        quad({r.x, r.y, r.x + r.z, r.y + r.w}, uv);
        return;
    }
    // 9-slice: border in pixels -> canvas units one to one, shrunk when the rect is too small.
    glm::vec4 b = sprite->border;  // left, bottom, right, top
    // Borders of 30 and 30 in a width of 40 scale by 40/60 to 20 each, leaving a middle of zero
    // width.
    float sx = b.x + b.z > r.z ? r.z / (b.x + b.z) : 1, sy = b.y + b.w > r.w ? r.w / (b.y + b.w) : 1;
    float xs[4] = {r.x, r.x + b.x * sx, r.x + r.z - b.z * sx, r.x + r.z};
    float ys[4] = {r.y, r.y + b.y * sy, r.y + r.w - b.w * sy, r.y + r.w};
    float tw = float(sprite->texture->Width()), th = float(sprite->texture->Height());
    // Uses the unscaled border, so shrunken corners still show their whole part of the sprite.
    float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
    float vs[4] = {uv.y, uv.y + b.y / th, uv.w - b.w / th, uv.w};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            quad({xs[x], ys[y], xs[x + 1], ys[y + 1]}, {us[x], vs[y], us[x + 1], vs[y + 1]});
        }
}

}  // namespace engine
