#pragma once
// Image: a sprite (or plain colour) over the element's rect, optionally 9-sliced by the sprite's
// border so corners keep their size while the middle stretches.

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced };

class Image : public engine::Typed<Image, Graphic> {
  public:
    std::shared_ptr<const Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    /// Sliced: draw the middle part.
    bool fillCenter = true;

    /// Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

    std::shared_ptr<const Texture> MainTexture() const override;
    void OnPopulateMesh(VertexHelper& vh) override;
};

}  // namespace engine
