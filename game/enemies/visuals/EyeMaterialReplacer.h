#pragma once
// Eye helpers: an eye renderer that shows its dead material while its enemy is dying, a cache of an
// enemy's four eye renderers, and particles that disappear when their enemy dies.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class Enemy;

class EyeMaterialReplacer : public engine::Typed<EyeMaterialReplacer, engine::Component> {
  public:
    std::shared_ptr<const engine::Material> defaultMaterial;
    std::shared_ptr<const engine::Material> deadMaterial;
    /// Take the Enemy on this object or a parent when none is set.
    bool autoFindEnemy = true;
    engine::Ref<Enemy> enemy;
    /// Replace at creation and every frame.
    bool autoReplaceMaterialEnabled = true;
    /// Its own mesh renderer (run time).
    engine::Ref<engine::MeshRenderer> meshRenderer;

    /// Dead material while the enemy is killed but still running its death; the default otherwise.
    void ReplaceMaterial();

    void Awake() override;
    void Update() override;
};

class EnemyEyeRenderersCache : public engine::Typed<EnemyEyeRenderersCache, engine::Component> {
  public:
    engine::Ref<EyeMaterialReplacer> leftEyeWhiteMaterialReplacer, leftEyeBlackMaterialReplacer,
        rightEyeWhiteMaterialReplacer, rightEyeBlackMaterialReplacer;
    engine::Ref<engine::MeshRenderer> leftEyeWhiteRenderer, leftEyeBlackRenderer, rightEyeWhiteRenderer,
        rightEyeBlackRenderer;

    EyeMaterialReplacer* LeftEyeWhiteMaterialReplacer() const { return leftEyeWhiteMaterialReplacer.Get(); }
    EyeMaterialReplacer* LeftEyeBlackMaterialReplacer() const { return leftEyeBlackMaterialReplacer.Get(); }
    EyeMaterialReplacer* RightEyeWhiteMaterialReplacer() const { return rightEyeWhiteMaterialReplacer.Get(); }
    EyeMaterialReplacer* RightEyeBlackMaterialReplacer() const { return rightEyeBlackMaterialReplacer.Get(); }
    engine::MeshRenderer* LeftEyeWhiteRenderer() const { return leftEyeWhiteRenderer.Get(); }
    engine::MeshRenderer* LeftEyeBlackRenderer() const { return leftEyeBlackRenderer.Get(); }
    engine::MeshRenderer* RightEyeWhiteRenderer() const { return rightEyeWhiteRenderer.Get(); }
    engine::MeshRenderer* RightEyeBlackRenderer() const { return rightEyeBlackRenderer.Get(); }

    /// ReplaceMaterial on each replacer that is set: left white, left black, right white, right black.
    void ManualUpdateReplacer();
};

class EnemyAlivingParticleController
    : public engine::Typed<EnemyAlivingParticleController, engine::Component> {
  public:
    bool _autoFindEnemy = true;
    engine::Ref<Enemy> _enemy;

    /// Switches its own object off.
    void Hide();

    void Awake() override;
    void Update() override;
};

}  // namespace game
