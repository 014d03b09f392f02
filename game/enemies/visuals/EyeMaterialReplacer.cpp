/*
 * Keeps an enemy's eyes and particles in step with its death by polling the enemy's state.
 * EyeMaterialReplacer picks a material from that state, each frame or when EnemyEyeRenderersCache
 * asks for it, and the particle controller hides its object once the enemy is killed.
 */
#include "game/enemies/visuals/EyeMaterialReplacer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/Enemy.h"

namespace game {

void EyeMaterialReplacer::Awake() {
    // An enemy set by hand takes precedence over the search.
    if (!enemy && autoFindEnemy) enemy = GetComponentInParent<Enemy>();
    meshRenderer = GetComponent<engine::MeshRenderer>();
    if (autoReplaceMaterialEnabled) ReplaceMaterial();
}

void EyeMaterialReplacer::Update() {
    if (autoReplaceMaterialEnabled) ReplaceMaterial();
}

void EyeMaterialReplacer::ReplaceMaterial() {
    if (!enemy || !meshRenderer) return;
    // The enemy switches itself off when its death is over: the eyes come back then.
    bool dying = enemy->killed && enemy->Enabled();
    const auto& material = dying ? deadMaterial : defaultMaterial;
    // An unset material leaves the renderer as it is, and the comparison avoids assigning the same
    // material every frame.
    if (material && meshRenderer->SharedMaterial() != material) meshRenderer->SetSharedMaterial(material);
}

void EnemyEyeRenderersCache::ManualUpdateReplacer() {
    // This works even for replacers whose automatic replacement is switched off.
    for (auto* r : {leftEyeWhiteMaterialReplacer.Get(), leftEyeBlackMaterialReplacer.Get(),
                    rightEyeWhiteMaterialReplacer.Get(), rightEyeBlackMaterialReplacer.Get()})
        if (r) r->ReplaceMaterial();
}

void EnemyAlivingParticleController::Awake() {
    if (!_enemy && _autoFindEnemy) _enemy = GetComponentInParent<Enemy>();
}

void EnemyAlivingParticleController::Update() {
    if (_enemy && _enemy->killed) Hide();
}

void EnemyAlivingParticleController::Hide() { Object().SetActive(false); }

}  // namespace game
