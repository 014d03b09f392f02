/*
 * Plays the entrance each time the object is enabled. The start pose is applied at once and the
 * tweens wait out the delay, so the object never flashes at full size.
 */
#include "game/flow/BannerPop.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/tween/Tweens.h"

namespace game {

void BannerPop::OnEnable() {
    engine::Transform& t = GetTransform();
    t.SetLocalScale(glm::vec3(fromScale));
    scale_ = engine::Tweens::Scale(t, 1.0f, duration)
                 .SetDelay(delay)
                 .SetEase(engine::Ease::OutBack)
                 .SetUpdate(engine::UpdateType::Realtime);
    if (spin != 0) {
        // A spin of 90 starts at -90 degrees about z and turns to 0, in step with the scale.
        t.SetLocalRotation(engine::EulerToQuat({0, 0, -spin}));
        turn_ = engine::Tweens::LocalRotate(t, glm::vec3(0), duration)
                    .SetDelay(delay)
                    .SetEase(engine::Ease::OutCubic)
                    .SetUpdate(engine::UpdateType::Realtime);
    }
}

void BannerPop::OnDisable() {
    // Stopping both tweens here keeps an old pop from fighting the one the next OnEnable starts.
    if (scale_.IsActive()) scale_.Kill(true);
    if (turn_.IsActive()) turn_.Kill(true);
}

}  // namespace game
