/*
 * Shoves enemies that enter triggers, along a normalised direction scaled by a strength. BullFight
 * passes its enter and exit events through EnemyEntries, whose per-enemy collider counts decide
 * whether an entry is a new charge, so both events must reach it. TruckGimmick keeps no counts and
 * reacts to each call that finds an enemy.
 */
#include "game/levelscripts/triggers/Pushers.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "game/core/GameMath.h"
#include "game/enemies/Enemy.h"
#include "game/player/ObjectHitEffect.h"
#include "kit/sound/AudioSourceExtension.h"

namespace game {

// For an enemy with three colliders the count goes 0, 1, 2, 3 and only the first call returns it;
// the next non-null result needs three exits first.
Enemy* EnemyEntries::Enter(engine::Collider& collider) {
    Enemy* enemy = collider.Object().GetComponentInParent<Enemy>();
    if (!enemy) return nullptr;
    Count& c = inside_[enemy];
    // An empty reference means a new entry or one left by a destroyed enemy; starting again at 0
    // keeps an old count from hiding the newcomer's first entry.
    if (!c.enemy) c = Count{enemy, 0};
    return c.colliders++ == 0 ? enemy : nullptr;
}

void EnemyEntries::Exit(engine::Collider& collider) {
    Enemy* enemy = collider.Object().GetComponentInParent<Enemy>();
    if (!enemy) return;
    auto it = inside_.find(enemy);
    // Stops at zero: an unmatched exit taking the count to -1 would make the next Enter return
    // null and miss a charge.
    if (it != inside_.end() && it->second.colliders > 0) --it->second.colliders;
}

int EnemyEntries::Inside(const Enemy& enemy) const {
    auto it = inside_.find(&enemy);
    return it == inside_.end() || !it->second.enemy ? 0 : it->second.colliders;
}

void BullFight::OnTriggerEnter(engine::Collider& other) {
    Enemy* enemy = entries_.Enter(other);
    if (!enemy) return;
    ++attacks_;
    enemy->ApplyForce(SafeNormalize(attackForceDir) * forceValue);
    engine::Animator* a = animator ? animator.Get() : GetComponent<engine::Animator>();
    if (a) a->SetTrigger("isAttacking");
}

void BullFight::OnTriggerExit(engine::Collider& other) { entries_.Exit(other); }

// Pushes once per call, so three colliders of one enemy passed in turn give three pushes, each
// with sound and effect where those are set.
void TruckGimmick::ProcessTriggerEnter(engine::Collider* other) {
    if (!other) return;
    Enemy* enemy = other->Object().GetComponentInParent<Enemy>();
    if (!enemy) return;
    enemy->ApplyForce(SafeNormalize(pushDir) * forceValue);
    if (audioSource) kit::AudioSourceExtension::PlaySeClip(*audioSource, kMinPitch, kMaxPitch);
    if (hitEffect) hitEffect->Play(other->GetTransform().Position(), glm::vec3(0, 1, 0));
}

void RegisterPushersTypes() {
    using engine::TypeBuilder;
    TypeBuilder<BullFight>("BullFight")
        .Field("attackForceDir", &BullFight::attackForceDir)
        .Field("forceValue", &BullFight::forceValue)
        .Field("animator", &BullFight::animator);
    TypeBuilder<TruckGimmick>("TruckGimmick")
        .Field("pushDir", &TruckGimmick::pushDir)
        .Field("forceValue", &TruckGimmick::forceValue)
        .Field("audioSource", &TruckGimmick::audioSource)
        .Field("hitEffect", &TruckGimmick::hitEffect)
        .Method("ProcessTriggerEnter", &TruckGimmick::ProcessTriggerEnter);
}

}  // namespace game
