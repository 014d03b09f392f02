#pragma once
// GroundShadow: a soft round shadow laid on the ground straight below a followed object (the hand).
// The sun's shadow of a hand held high in front of the camera falls far off to one side, where nobody
// links it to the fist; this one sits under the fist and shrinks and fades as the fist rises.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class GroundShadow : public engine::Typed<GroundShadow> {
  public:
    /// The object whose shadow this is.
    engine::Ref<engine::SceneObject> follow;
    /// Diameter of the shadow right under the object, world units.
    float size = 0.7f;
    /// Height above the ground at which the shadow has shrunk to nothing, world units.
    float maxHeight = 6;

    void LateUpdate() override;

    /// Scale of the shadow at `height` above the ground: `size` at 0, down to 0 at `maxHeight`.
    static float ScaleAt(float height, float size, float maxHeight);
};

}  // namespace game
