/*
 * Casts a ray straight down from the followed object in each late update and lays the shadow where
 * it lands, sized by the height. It is hidden by a zero scale and not by disabling, so the update
 * keeps running and can show it again.
 */
#include "game/player/GroundShadow.h"

#include <algorithm>

#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

float GroundShadow::ScaleAt(float height, float size, float maxHeight) {
    if (!(maxHeight > 0)) return 0;
    // With size 0.7 and maxHeight 6, height 3 gives 0.35 and height 6 or more gives 0.
    return size * std::clamp(1 - height / maxHeight, 0.0f, 1.0f);
}

void GroundShadow::LateUpdate() {
    engine::Transform& self = GetTransform();
    if (!follow) return;
    glm::vec3 from = follow->GetTransform().Position();
    engine::RaycastHit hit;
    // Only the level's ground and platforms (the default layer): bodies and props come and go.
    bool onGround =
        engine::Physics::Raycast(from, glm::vec3(0, -1, 0), hit, maxHeight, engine::LayerMask::Of(0),
                                 engine::QueryTriggerInteraction::Ignore);
    float s = onGround ? ScaleAt(hit.distance, size, maxHeight) : 0;
    if (s <= 0) {
        self.SetLocalScale(glm::vec3(0));
        return;
    }
    // Lifted slightly along the normal so that the shadow and the ground do not share one plane
    // and flicker.
    self.SetPosition(hit.point + hit.normal * 0.02f);
    self.SetRotation(engine::LookRotation(hit.normal, glm::vec3(0, 0, 1)));
    self.SetLocalScale(glm::vec3(s, s, 1));
}

}  // namespace game
