/*
 * Drives the looks laid over enemies by writing shader values or by moving an object to fit a
 * body. The components read an enemy's state or their own elapsed time, turn it into a number or
 * colour in small helper functions, and write the result to materials during Update.
 * CollectEffectRenderers is a free function, so other effects can colour the same set of things.
 * Its list is built anew on each call, which lets a changed hand or enemy mesh be picked up
 * without any notification.
 */
#include "game/levelscripts/effects/EnemyTints.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/visuals/EyeMaterialReplacer.h"
#include "game/player/Hand.h"
#include "game/player/Player.h"

namespace game {

// Returns plain pointers that the caller should use at once and not keep, since they do not track
// the renderers' lifetime. Order follows the sources: listed renderers, enemy meshes, eyes, then
// the hand.
std::vector<engine::Renderer*> CollectEffectRenderers(
    const std::vector<engine::Ref<engine::Renderer>>& renderers,
    const std::vector<engine::Ref<Enemy>>& enemies,
    const std::vector<engine::Ref<EnemyEyeRenderersCache>>& eyes, engine::Scene& scene) {
    std::vector<engine::Renderer*> out;
    // Drops null and repeated pointers, so the sources below can overlap or have gaps. A renderer
    // that is both listed and an enemy's mesh is coloured once.
    auto add = [&out](engine::Renderer* r) {
        if (r && std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    };
    for (auto& r : renderers) add(r.Get());
    for (auto& e : enemies)
        if (e) add(e->mesh.Get());
    for (auto& cache : eyes) {
        if (!cache) continue;
        add(cache->LeftEyeWhiteRenderer());
        add(cache->LeftEyeBlackRenderer());
        add(cache->RightEyeWhiteRenderer());
        add(cache->RightEyeBlackRenderer());
    }
    Player* player = scene.FindObjectOfType<Player>();
    if (player && player->hand) {
        // Only mesh and skinned mesh renderers are taken from the hand; particle systems and
        // trails below it keep their own look.
        for (auto* r : player->hand->Object().GetComponentsInChildren<engine::Renderer>())
            if (dynamic_cast<engine::MeshRenderer*>(r) || dynamic_cast<engine::SkinnedMeshRenderer*>(r))
                add(r);
    }
    return out;
}

// An enemy set in data wins over the search. If neither gives one, Update does nothing.
void blood::Awake() {
    if (!_enemy) _enemy = GetComponentInParent<Enemy>();
}

void blood::Update() {
    if (played_ || !_enemy || !_enemy->killed) return;
    // Set before the particle check, so the death is handled once even when no particle system is
    // set.
    played_ = true;
    if (_particleSystem) _particleSystem->Play();
}

// Maps the remaining time linearly and clamps it first, so the value holds still outside the
// range. With 5 seconds left: 5 / 10 = 0.5, then 0.5 * 3.5 - 2 = -0.25.
float Vend016Controller::Ratio(float remaining) {
    return std::clamp(remaining / TIME1, 0.0f, 1.0f) * 3.5f - 2;
}

// Negative times count as 0. With TIME2 = 2, 2.5 seconds leaves 0.5, below 1, so on; 3.5 leaves
// 1.5, so off.
bool Vend016Controller::LookAt(float elapsed) {
    return std::fmod(std::max(elapsed, 0.0f), TIME2) < TIME2 / 2;
}

void Vend016Controller::Start() {
    if (enemy && enemy->mesh)
        if (engine::Material* m = enemy->mesh->GetMaterial()) m->SetFloat("_Ratio", 1);
}

// Once the enemy is killed the clock stops and the material keeps the last values written.
void Vend016Controller::Update() {
    if (!enemy || enemy->killed) return;
    elapsed_ += engine::Time::DeltaTime();
    Apply();
}

// Relies on Update having checked that enemy is set.
void Vend016Controller::Apply() {
    float remaining = TIME1 - elapsed_;
    if (enemy->mesh)
        if (engine::Material* m = enemy->mesh->GetMaterial()) {
            m->SetFloat("_Ratio", Ratio(remaining));
            // The body is drawn part by part: measure heights from the enemy's feet, not each part.
            m->SetFloat("_RatioWorldBase", enemy->GetTransform().Position().y);
        }
    // After TIME1 the blinking ends and head tracking stays on.
    enemy->SetLookBool(remaining < 0 || LookAt(elapsed_));
}

// Each channel starts at v and loses up to v * s depending on its distance round the hue circle.
// For h = 0, s = 1, v = 1 the x values are 5, 3 and 1, the clamped terms 0, 1 and 1, and the
// result is (1, 0, 0), red.
glm::vec3 MatrixEffectVisualManager::HsvToRgb(float h, float s, float v) {
    // Wraps the hue into 0 to 1, negative values included: -0.25 becomes 0.75.
    h = h - std::floor(h);
    float k[3] = {5, 3, 1};
    glm::vec3 rgb;
    for (int i = 0; i < 3; ++i) {
        float x = std::fmod(k[i] + h * 6, 6.0f);
        rgb[i] = v - v * s * std::clamp(std::min(x, 4 - x), 0.0f, 1.0f);
    }
    return rgb;
}

glm::vec4 MatrixEffectVisualManager::ColorAt(float elapsed) const {
    if (!autoTransitionHSVEnabled) return screenColor;
    // The speed is in full turns of the hue circle per second, so 0.5 takes two seconds to come
    // round.
    float hue = std::fmod(transitionInitialHue + elapsed * transitionHueSpeed, 1.0f);
    return glm::vec4(HsvToRgb(hue, transitionSaturation, transitionValue), screenColor.a);
}

void MatrixEffectVisualManager::Update() {
    elapsed_ += engine::Time::DeltaTime();
    // Keep this ahead of the colouring, so that the screen colour is written after the eye
    // replacers have run.
    for (auto& cache : enemyEyeRenderersCaches)
        if (cache) cache->ManualUpdateReplacer();
    glm::vec4 color = ColorAt(elapsed_);
    for (engine::Renderer* r :
         CollectEffectRenderers(renderers, enemies, enemyEyeRenderersCaches, GetScene()))
        for (size_t i = 0; i < std::max<size_t>(r->MaterialCount(), 1); ++i)
            if (engine::Material* m = r->GetMaterial(i)) m->SetColor("_ScreenColor", color);
}

// Runs in LateUpdate, after the frame's Update calls, and cancels its own rotation so that the box
// lines up with the world axes.
void PlaneCoveringEnemy::LateUpdate() {
    if (!targetEnemy || !targetEnemy->mesh) return;
    engine::Bounds b = targetEnemy->mesh->WorldBounds();
    glm::vec3 size = b.Size() * boundsExpander;
    engine::Transform& t = GetTransform();
    t.SetPositionAndRotation(b.Center(), glm::quat(1, 0, 0, 0));
    glm::vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1);
    // The local scale is multiplied by the parent's, so it is divided out here: a size of 2 under
    // a parent scale of 0.5 needs 4. The small floor avoids dividing by zero under a flattened
    // parent.
    t.SetLocalScale(size / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)));
}

// played_ and the elapsed_ counters are not registered; they start from their initialisers.
void RegisterEnemyTintsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<blood>("blood")
        .Field("_particleSystem", &blood::_particleSystem)
        .Field("_enemy", &blood::_enemy);
    TypeBuilder<Vend016Controller>("Vend016Controller").Field("enemy", &Vend016Controller::enemy);
    TypeBuilder<MatrixEffectVisualManager>("MatrixEffectVisualManager")
        .Field("renderers", &MatrixEffectVisualManager::renderers)
        .Field("enemies", &MatrixEffectVisualManager::enemies)
        .Field("enemyEyeRenderersCaches", &MatrixEffectVisualManager::enemyEyeRenderersCaches)
        .Field("screenColor", &MatrixEffectVisualManager::screenColor)
        .Field("autoTransitionHSVEnabled", &MatrixEffectVisualManager::autoTransitionHSVEnabled)
        .Field("transitionInitialHue", &MatrixEffectVisualManager::transitionInitialHue)
        .Field("transitionHueSpeed", &MatrixEffectVisualManager::transitionHueSpeed)
        .Field("transitionSaturation", &MatrixEffectVisualManager::transitionSaturation)
        .Field("transitionValue", &MatrixEffectVisualManager::transitionValue);
    TypeBuilder<PlaneCoveringEnemy>("PlaneCoveringEnemy")
        .Field("targetEnemy", &PlaneCoveringEnemy::targetEnemy)
        .Field("boundsExpander", &PlaneCoveringEnemy::boundsExpander);
}

}  // namespace game
