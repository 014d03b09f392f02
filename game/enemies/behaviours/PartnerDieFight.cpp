/*
 * Watches the partner's killed flag and reacts a single time. The active state of the heart
 * particle serves as the memory, so a particle that is already off also prevents the reaction.
 */
#include "game/enemies/behaviours/PartnerDieFight.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/Enemy.h"

namespace game {

void PartnerDieFight::Awake() {
    animator_ = GetComponent<engine::Animator>();
    enemy_ = GetComponent<Enemy>();
}

void PartnerDieFight::Update() {
    if (!animator_ || !partner || !partner->killed || !loveParticle || !loveParticle->Object().ActiveSelf())
        return;
    // Once only: the particle stays off from here on.
    loveParticle->Object().SetActive(false);
    animator_->SetBool("Fight", true);
    if (enemy_) enemy_->look = true;
    // The target is a fixed yaw of 180 degrees relative to the parent, reached over one second
    // whatever the starting direction.
    engine::Tweens::LocalRotate(GetTransform(), engine::EulerToQuat(glm::vec3(0, 180, 0)), 1);
}

}  // namespace game
