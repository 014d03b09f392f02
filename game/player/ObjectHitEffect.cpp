/*
 * Shows a pooled effect at a hit point. Play asks the level's EffectManager for a copy by template
 * name, then turns it using the template's rotation and the hit normal; without a template, level
 * or copy it does nothing.
 */
#include "game/player/ObjectHitEffect.h"

#include <glm/gtx/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "game/core/EffectManager.h"
#include "game/core/LevelServices.h"

namespace game {

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
    float d = glm::dot(from, to);
    if (d > 0.999999f) return glm::quat(1, 0, 0, 0);
    // Opposite vectors have no single shortest turn, so any perpendicular axis serves. From (0, 1,
    // 0) to (0, -1, 0) the axis is (0, 0, 1); when `from` lies along x that cross product vanishes
    // and y is used instead.
    if (d < -0.999999f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    return glm::rotation(from, to);
}

void ObjectHitEffect::Play(glm::vec3 point, glm::vec3 normal) {
    if (!particleTemplate) return;
    LevelServices* level = FindLevelServices(*this);
    EffectManager* effects = level ? level->Effect() : nullptr;
    if (!effects) return;
    engine::SceneObject* fx = effects->SetWorld(EffectManager::EffectName(*particleTemplate), point);
    if (!fx) return;
    glm::vec3 r(0);
    // A missing or malformed rotation leaves r at zero, so the normal alone turns the effect.
    const auto& rot = particleTemplate->root->contains("rotation") ? (*particleTemplate->root)["rotation"]
                                                                   : nlohmann::json();
    if (rot.is_array() && rot.size() == 3 && rot[0].is_number() && rot[1].is_number() && rot[2].is_number())
        r = glm::vec3(rot[0].get<float>(), rot[1].get<float>(), rot[2].get<float>());
    // A zero normal cannot be normalized; it becomes world up, which adds no turn.
    glm::vec3 n = glm::length(normal) > 1e-6f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    fx->GetTransform().SetRotation(engine::EulerToQuat(r) * FromToRotation(glm::vec3(0, 1, 0), n));
}

void ObjectHitEffect::PlayOnSpot() { Play(GetTransform().Position(), GetTransform().Up()); }

}  // namespace game
