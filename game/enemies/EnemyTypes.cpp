/*
 * Builds the reflection tables that tie text names to the members of the enemy classes, so that
 * templates can fill fields and name methods. RegisterEnemyTypes is the way in: it adds the types
 * listed here and then hands over to RegisterEnemyBehaviourTypes for the helpers. Fields go
 * through the generic Field entry, except the DeadListener move list, which ReadMoveSettings
 * parses by hand, returning an error text that is empty on success.
 */
#include "game/enemies/EnemyTypes.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Ease.h"
#include "game/enemies/ABTestHitReaction.h"
#include "game/enemies/CollisionEventHandlersBroadcast.h"
#include "game/enemies/DeadListener.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/enemies/KushizashiSticky.h"
#include "game/enemies/RigidbodySettings.h"
#include "game/enemies/StickAndRelease.h"
#include "game/player/GrabPoint.h"
#include "game/progression/ABTestMaterialChanger.h"

namespace game {

namespace {

// A list of move settings: [{"position": [x,y,z], "duration": s, "ease": "OutSine", "relative": bool,
// "delay": s}].
[[nodiscard]] std::string ReadMoveSettings(DeadListener& listener, const nlohmann::json& j,
                                           engine::BindContext& ctx) {
    // Checked before the clear, so a wrong type leaves the earlier settings in place.
    if (!j.is_array()) return "expected an array of move settings";
    listener._moveSettings.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        std::string at = "element " + std::to_string(i) + ": ";
        if (!e.is_object()) return at + "expected an object";
        // A fresh setting for each element, so a missing key gives the struct's default and not
        // the previous element's value. Its values are plain and read at once, which is why a
        // local can be filled and then copied in; a deferred reference would be left pointing at
        // the local.
        DeadListener::MoveSetting m;
        if (e.contains("position"))
            if (auto err = engine::FieldCodec<glm::vec3>::Read(e["position"], m._position, ctx); !err.empty())
                return at + "\"position\": " + err;
        // Both floats share one read path: out points into m, and key doubles as the name in the
        // error text.
        for (auto [key, out] : {std::pair{"duration", &m._duration}, std::pair{"delay", &m._delay}})
            if (e.contains(key))
                if (auto err = engine::FieldCodec<float>::Read(e[key], *out, ctx); !err.empty())
                    return at + "\"" + key + "\": " + err;
        if (e.contains("relative"))
            if (auto err = engine::FieldCodec<bool>::Read(e["relative"], m._isRelative, ctx); !err.empty())
                return at + "\"relative\": " + err;
        if (e.contains("ease")) {
            // The match is exact and case-sensitive: OutSine finds its entry, while outsine would
            // not match it.
            bool found = false;
            // The string test comes first because get would throw on another JSON type. A number
            // therefore leaves found false and ends in the same message as an unknown name.
            if (e["ease"].is_string())
                for (auto& [ease, name] : engine::kEaseNames)
                    if (e["ease"].get<std::string>() == name) {
                        m._ease = ease;
                        found = true;
                    }
            if (!found) return at + "\"ease\": expected an ease name such as \"OutSine\"";
        }
        // Added only once complete. If element 2 fails, elements 0 and 1 stay in the list and
        // nothing after it is read.
        listener._moveSettings.push_back(m);
    }
    return {};
}

}  // namespace

void RegisterEnemyTypes() {
    using engine::TypeBuilder;
    // The run-time members killed and coForceLookAt are left out, so data cannot set them here.
    // SetDead is the one death call listed: Kill needs a hit point, a direction and a force. A
    // SetDead without a preceding CreditKill is reported as a script's kill.
    TypeBuilder<Enemy>("Enemy")
        .Field("animationName", &Enemy::animationName)
        .Field("look", &Enemy::look)
        .Field("lookWhenOtherDead", &Enemy::lookWhenOtherDead)
        .Field("animator", &Enemy::animator)
        .Field("animatorSpeed", &Enemy::animatorSpeed)
        .Field("collider", &Enemy::collider)
        .Field("rigidBody", &Enemy::rigidBody)
        .Field("head", &Enemy::head)
        .Field("headForwardRotation", &Enemy::headForwardRotation)
        .Field("mesh", &Enemy::mesh)
        .Field("audioSource", &Enemy::audioSource)
        .Field("deadAudioSource", &Enemy::deadAudioSource)
        .Field("bodyAudioSource", &Enemy::bodyAudioSource)
        .Field("bodyMaterial", &Enemy::bodyMaterial)
        .Field("deadMaterial", &Enemy::deadMaterial)
        .Field("deadPower", &Enemy::deadPower)
        .Field("gravity", &Enemy::gravity)
        .Field("ragdollParts", &Enemy::ragdollParts)
        .Field("ragdollRigidbodies", &Enemy::ragdollRigidbodies)
        .Field("eyes", &Enemy::eyes)
        .Field("deadSEs", &Enemy::deadSEs)
        .Field("hitSEs", &Enemy::hitSEs)
        .Field("bodySEs", &Enemy::bodySEs)
        .Field("grabableEquipmentList", &Enemy::grabableEquipmentList)
        .Field("grabPointList", &Enemy::grabPointList)
        .Field("sittingCenter", &Enemy::sittingCenter)
        .Field("sittingHeightMultiplier", &Enemy::sittingHeightMultiplier)
        .Field("isFreePose", &Enemy::isFreePose)
        .Field("isKillVelocityOnCollision", &Enemy::isKillVelocityOnCollision)
        .Field("abTestMaterialChanger", &Enemy::abTestMaterialChanger)
        .Field("abTestHitReaction", &Enemy::abTestHitReaction)
        .Field("_chest", &Enemy::_chest)
        .Field("onKilled", &Enemy::onKilled)
        .Method("SetDead", &Enemy::SetDead)
        .Method("StopAnimation", &Enemy::StopAnimation)
        .Method("ChangeAnimation", &Enemy::ChangeAnimation)
        .Method("SwitchFreePoseMode", &Enemy::SwitchFreePoseMode)
        .Method("SetIsKinematic", &Enemy::SetIsKinematic)
        .Method("SetLookBool", &Enemy::SetLookBool)
        .Method("SetLookWhenOtherDead", &Enemy::SetLookWhenOtherDead);
    // No fields: EnemyParent::Init fills the enemies list from the hierarchy.
    TypeBuilder<EnemyParent>("EnemyParent");
    TypeBuilder<CollisionEventHandlersBroadcast>("CollisionEventHandlersBroadcast")
        .Field("_collider", &CollisionEventHandlersBroadcast::_collider);
    TypeBuilder<DeadListener>("DeadListener")
        .Field("_target", &DeadListener::_target)
        .CustomField("_moveSettings", ReadMoveSettings);
    TypeBuilder<RigidbodySettings>("RigidbodySettings")
        .Field("solverIterations", &RigidbodySettings::solverIterations)
        .Field("solverVelocityIterations", &RigidbodySettings::solverVelocityIterations)
        .Field("com", &RigidbodySettings::com);
    TypeBuilder<StickAndRelease>("StickAndRelease")
        .Field("rigidbodyToStick", &StickAndRelease::rigidbodyToStick)
        .Field("invisibleTime", &StickAndRelease::invisibleTime)
        .Method("StickTo", &StickAndRelease::StickTo)
        .Method("Release", &StickAndRelease::Release);
    // Shares the StickTo name with StickAndRelease but has no Release entry.
    TypeBuilder<StickAndFix>("StickAndFix")
        .Field("isStuck", &StickAndFix::isStuck)
        .Method("StickTo", &StickAndFix::StickTo);
    TypeBuilder<KushizashiSticky>("KushizashiSticky")
        .Field("rigidbodyToStick", &KushizashiSticky::rigidbodyToStick)
        .Field("effectTemplate", &KushizashiSticky::effectTemplate)
        .Field("joint", &KushizashiSticky::joint)
        .Method("KushizashiTo", &KushizashiSticky::KushizashiTo);
    // One call to RegisterEnemyTypes thus covers both tables; calling the helper function again
    // elsewhere would run its registrations twice.
    RegisterEnemyBehaviourTypes();
}

}  // namespace game
