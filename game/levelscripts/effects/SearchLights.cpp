/*
 * Turns search lights towards the player's aim and hands their data to the materials they light.
 * Each frame SearchLightVisualManager first calls Aim on its lights, which rotates them and
 * stretches their cones, and then Write packs the active ones into arrays for the shader. Aiming
 * has to come first, because Write reads the directions from the lights' transforms. The manager
 * is what calls Aim here; a SearchLight has no Update of its own.
 */
#include "game/levelscripts/effects/SearchLights.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/visuals/EyeMaterialReplacer.h"
#include "game/levelscripts/effects/EnemyTints.h"
#include "game/player/Player.h"

namespace game {

// Never below 1, so the cone does not shrink when the target is close. With a minimum of 4, a
// distance of 8 gives 2 and a distance of 2 gives 4 / 4 = 1. The 0.001 floor avoids dividing by
// zero.
float SearchLight::ConeScale(float distance, float minDistance) {
    return std::max(std::max(distance, minDistance) / std::max(minDistance, 0.001f), 1.0f);
}

// Without a spot light the getters fall back to white, intensity 1, range 30 and a 30 degree
// angle.
glm::vec4 SearchLight::Color() const { return spotLight ? spotLight->color : glm::vec4(1); }
float SearchLight::Intensity() const { return spotLight ? spotLight->intensity : 1; }
float SearchLight::Range() const { return spotLight ? spotLight->range : 30; }
// spotAngle is the full angle, so it is halved first: 30 degrees gives cos 15, about 0.966.
float SearchLight::ConeCos() const {
    return std::cos(glm::radians((spotLight ? spotLight->spotAngle : 30) * 0.5f));
}
// A narrower angle has a larger cosine. At 30 degrees and a ratio of 0.8 this is cos 12, about
// 0.978, so with a ratio below 1 it lies above ConeCos.
float SearchLight::PenumbraCos() const {
    return std::cos(glm::radians((spotLight ? spotLight->spotAngle : 30) * 0.5f * penumbraRatio));
}

std::optional<glm::vec3> SearchLight::AimPoint() const {
    Player* player = GetScene().FindObjectOfType<Player>();
    engine::SceneObject* target = player ? player->Target() : nullptr;
    if (!target || !target->ActiveInHierarchy()) return std::nullopt;
    glm::vec3 point = target->GetTransform().Position();
    engine::Camera* camera = engine::Camera::Main();
    // The rig parks the marker behind the camera while nothing is aimed at: hold the beam still.
    if (camera && glm::dot(point - camera->GetTransform().Position(), camera->GetTransform().Forward()) <= 0)
        return std::nullopt;
    // Without a main camera there is no ray to cast, so the target's own position is used in
    // either mode.
    if (lookRagdollPartsEnabled || !camera) return point;
    glm::vec3 from = camera->GetTransform().Position();
    glm::vec3 dir = point - from;
    // A target sitting on the camera gives no direction to normalise.
    if (glm::length(dir) < 1e-5f) return point;
    engine::RaycastHit hit;
    // The id is used as the mask itself: only the default layer stops the ray.
    if (engine::Physics::Raycast(from, glm::normalize(dir), hit, kRayLength,
                                 static_cast<uint32_t>(LOOK_TARGET_LAYER_ID)))
        return hit.point;
    // Nothing was hit within kRayLength, so the target itself is the aim.
    return point;
}

// The distance is measured before turning and serves both the rotation and the cone length.
void SearchLight::Aim(bool immediately) {
    engine::Transform& t = GetTransform();
    std::optional<glm::vec3> aim = AimPoint();
    // Without an aim the beam keeps its direction and reaches the ground ahead.
    glm::vec3 point = aim ? *aim : t.Position() + t.Forward() * Range() * 0.5f;
    glm::vec3 dir = point - t.Position();
    float distance = glm::length(dir);
    // The beam turns only for a real aim, and only when the point is far enough away to give a
    // direction.
    if (aim && distance > 1e-4f) {
        glm::quat goal = engine::LookRotation(dir / distance);
        // Each call covers a share of the turn that is left, so at 0.1 the beam eases in and slows
        // as it nears its goal.
        t.SetRotation(immediately ? goal : glm::slerp(t.Rotation(), goal, rotationSlerpRate));
    }
    if (cone) {
        // The authored scale is taken once, before the first change. Reading it on every call
        // would multiply the stretch onto itself.
        if (!baseScaleKnown_) {
            baseScale_ = cone->GetTransform().LocalScale();
            baseScaleKnown_ = true;
        }
        cone->GetTransform().SetLocalScale(baseScale_ * ConeScale(distance, minDistanceForAutoScale));
    }
    if (coneRenderer)
        if (engine::Material* m = coneRenderer->GetMaterial()) {
            m->SetColor("_SpotLightColor", Color());
            m->SetFloat("_SpotLightIntensity", Intensity());
        }
}

// Snaps the lights to their aim, so the first frame does not show them swinging in.
void SearchLightVisualManager::Start() {
    for (auto& light : searchLights)
        if (light) light->Aim(true);
    Write();
}

void SearchLightVisualManager::Update() {
    for (auto& light : searchLights)
        if (light) light->Aim(false);
    Write();
}

// The six arrays run in parallel: one index means the same light in all of them, so every push has
// to happen for each light taken.
void SearchLightVisualManager::Write() {
    std::vector<glm::vec4> positions, directions, colors;
    std::vector<float> coneCoses, penumbraCoses, intensities;
    for (auto& light : searchLights) {
        // Inactive lights use up no slot, so those behind them move forward. Order in the list
        // decides which lights are kept once the slots are full.
        if (!light || !light->IsActiveAndEnabled() || positions.size() == kMaxLights) continue;
        engine::Transform& t = light->GetTransform();
        // The range travels in the w component of the position.
        positions.emplace_back(t.Position(), light->Range());
        directions.emplace_back(t.Forward(), 0);
        coneCoses.push_back(light->ConeCos());
        penumbraCoses.push_back(light->PenumbraCos());
        colors.push_back(light->Color());
        intensities.push_back(light->Intensity());
    }
    // Unused slots stay dark.
    while (positions.size() < kMaxLights) {
        positions.emplace_back(0);
        directions.emplace_back(0, 0, 1, 0);
        coneCoses.push_back(1);
        penumbraCoses.push_back(1);
        colors.emplace_back(0);
        intensities.push_back(0);
    }
    for (engine::Renderer* r :
         CollectEffectRenderers(renderers, enemies, enemyEyeRenderersCaches, GetScene()))
        for (size_t i = 0; i < std::max<size_t>(r->MaterialCount(), 1); ++i) {
            engine::Material* m = r->GetMaterial(i);
            if (!m) continue;
            m->SetVectorArray("_SpotLightPositions", positions);
            m->SetVectorArray("_SpotLightDirections", directions);
            m->SetFloatArray("_SpotLightConeCoses", coneCoses);
            m->SetFloatArray("_SpotLightPenumbraCoses", penumbraCoses);
            m->SetVectorArray("_SpotLightColors", colors);
            m->SetFloatArray("_SpotLightIntensities", intensities);
        }
}

// The base scale and its flag stay unregistered because Aim fills them at run time.
void RegisterSearchLightsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<SearchLight>("SearchLight")
        .Field("spotLight", &SearchLight::spotLight)
        .Field("cone", &SearchLight::cone)
        .Field("coneRenderer", &SearchLight::coneRenderer)
        .Field("lookRagdollPartsEnabled", &SearchLight::lookRagdollPartsEnabled)
        .Field("rotationSlerpRate", &SearchLight::rotationSlerpRate)
        .Field("minDistanceForAutoScale", &SearchLight::minDistanceForAutoScale)
        .Field("penumbraRatio", &SearchLight::penumbraRatio);
    TypeBuilder<SearchLightVisualManager>("SearchLightVisualManager")
        .Field("searchLights", &SearchLightVisualManager::searchLights)
        .Field("renderers", &SearchLightVisualManager::renderers)
        .Field("enemies", &SearchLightVisualManager::enemies)
        .Field("enemyEyeRenderersCaches", &SearchLightVisualManager::enemyEyeRenderersCaches);
}

}  // namespace game
