/*
 * Registers the breakable components with the engine's reflection and supplies JSON readers for
 * the two nested structs of DismantleGimmick. Both readers walk the keys of an object, hand each
 * value to the codec of the member's type and write straight into the target struct. An empty
 * string means success; any other result is an error text. The codec specializations stand ahead
 * of RegisterBreakableTypes because C++ requires a specialization to be declared before its first
 * use would instantiate the primary template.
 */
#include "engine/assets/Reflection.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/Enemy.h"
#include "game/gimmicks/GimmickTypes.h"
#include "game/gimmicks/breakables/BreakGimmick.h"
#include "game/gimmicks/breakables/Breakable.h"
#include "game/gimmicks/breakables/DismantleGimmick.h"
#include "game/gimmicks/breakables/ExprodeBreakable.h"
#include "game/gimmicks/movers/TweenBase.h"

namespace engine {

/// {"adjustmentType": flags, "rigidbodyList": [refs], "freezePosX": bool, ...}
template <>
struct FieldCodec<game::DismantleGimmick::RigidbodyAdjustment> {
    static std::string Read(const nlohmann::json& j, game::DismantleGimmick::RigidbodyAdjustment& out,
                            BindContext& ctx);
};

/// {"removeType": "Destroy" | "Disable", "removeTargetList": [refs]}
template <class T>
struct FieldCodec<game::DismantleGimmick::RemovalData<T>> {
    // One template serves components, scene objects and colliders; only the Ref type of the list
    // differs. Keys that are absent leave the defaults in place, so an entry without "removeType"
    // destroys its targets.
    static std::string Read(const nlohmann::json& j, game::DismantleGimmick::RemovalData<T>& out,
                            BindContext& ctx) {
        if (!j.is_object()) return "expected {\"removeType\": ..., \"removeTargetList\": [...]}";
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string e;
            if (it.key() == "removeType")
                e = FieldCodec<game::DismantleGimmick::RemoveType>::Read(*it, out.removeType, ctx);
            else if (it.key() == "removeTargetList")
                e = FieldCodec<std::vector<Ref<T>>>::Read(*it, out.removeTargetList, ctx);
            else
                e = "unknown key (expected removeType, removeTargetList)";
            // Stops at the first bad key and puts its name in front of the message. Members read
            // before that keep their new values, so after an error `out` may be partly filled.
            if (!e.empty()) return "\"" + it.key() + "\": " + e;
        }
        return {};
    }
};

// Follows the same contract as the removal reader: defaults stay for absent keys, and unknown keys
// are errors rather than being ignored, so a misspelt flag is reported.
std::string FieldCodec<game::DismantleGimmick::RigidbodyAdjustment>::Read(
    const nlohmann::json& j, game::DismantleGimmick::RigidbodyAdjustment& out, BindContext& ctx) {
    if (!j.is_object())
        return "expected {\"adjustmentType\": flags, \"rigidbodyList\": [...], \"freezePosX\": ...}";
    // Pairs each JSON key with the address of its bool in `out`, so one loop serves all six flags.
    // A new freeze flag needs an entry here as well as a line in GetConstraint.
    std::pair<const char*, bool*> flags[] = {
        {"freezePosX", &out.freezePosX}, {"freezePosY", &out.freezePosY}, {"freezePosZ", &out.freezePosZ},
        {"freezeRotX", &out.freezeRotX}, {"freezeRotY", &out.freezeRotY}, {"freezeRotZ", &out.freezeRotZ}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string e;
        bool known = true;
        if (it.key() == "adjustmentType") {
            e = FieldCodec<int>::Read(*it, out.adjustmentType, ctx);
        } else if (it.key() == "rigidbodyList") {
            e = FieldCodec<std::vector<Ref<RigidBody>>>::Read(*it, out.rigidbodyList, ctx);
        } else {
            // Assume the key is unknown until the table proves otherwise. For "freezePosY" the
            // second entry matches, `known` turns true and the value lands in out.freezePosY;
            // "freezeY" matches nothing and becomes an error below.
            known = false;
            for (auto& [name, flag] : flags)
                if (it.key() == name) {
                    known = true;
                    e = FieldCodec<bool>::Read(*it, *flag, ctx);
                }
        }
        if (!known) e = "unknown key (expected adjustmentType, rigidbodyList or freezePosX ... freezeRotZ)";
        if (!e.empty()) return "\"" + it.key() + "\": " + e;
    }
    return {};
}

}  // namespace engine

namespace game {

using engine::TypeOf;

// Each string repeats its member's spelling, including `explotionDelayDuration` and `_enemy`, so
// renaming a member means deciding whether its registered name changes too.
void RegisterBreakableTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Breakable>("Breakable");
    // numberOfCuts is registered with the extra arguments 0 and 6. Each cut level can double the
    // pieces, so a depth of 6 already means up to 2^6 = 64 per mesh. `pieces` is left out because
    // it holds the result of a break, not a setting.
    TypeBuilder<BreakGimmick>("BreakGimmick")
        .Field("breakType", &BreakGimmick::breakType)
        .Field("breakSeAudioSource", &BreakGimmick::breakSeAudioSource)
        .Field("minPitch", &BreakGimmick::minPitch)
        .Field("maxPitch", &BreakGimmick::maxPitch)
        .Field("numberOfCuts", &BreakGimmick::numberOfCuts, 0, 6)
        .Field("crossSectionMaterial", &BreakGimmick::crossSectionMaterial)
        .Field("colliderList", &BreakGimmick::colliderList)
        .Field("meshRendererList", &BreakGimmick::meshRendererList)
        .Field("pieceLayer", &BreakGimmick::pieceLayer)
        .Field("breakForce", &BreakGimmick::breakForce)
        .Field("breakForceOffset", &BreakGimmick::breakForceOffset)
        .Field("freezeAxis", &BreakGimmick::freezeAxis)
        .Method("BreakSelf", &BreakGimmick::BreakSelf);
    // dismantleType is a plain int, so steps combine by adding their flags: 2 + 4 = 6 adjusts
    // bodies and destroys joints. The vector fields of nested structs depend on the codecs above.
    TypeBuilder<DismantleGimmick>("DismantleGimmick")
        .Field("dismantleType", &DismantleGimmick::dismantleType)
        .Field("newParent", &DismantleGimmick::newParent)
        .Field("rigidBodyAdjustmentList", &DismantleGimmick::rigidBodyAdjustmentList)
        .Field("jointList", &DismantleGimmick::jointList)
        .Field("componentRemovalList", &DismantleGimmick::componentRemovalList)
        .Field("sceneObjectRemovalList", &DismantleGimmick::sceneObjectRemovalList)
        .Field("colliderRemovalList", &DismantleGimmick::colliderRemovalList)
        .Field("rigidbody", &DismantleGimmick::rigidbody)
        .Field("joint", &DismantleGimmick::joint)
        .Field("collider", &DismantleGimmick::collider)
        .Field("targetSceneObject", &DismantleGimmick::targetSceneObject)
        .Field("isKillVelocity", &DismantleGimmick::isKillVelocity)
        .Field("isKillCollider", &DismantleGimmick::isKillCollider)
        .Field("isKillSceneObject", &DismantleGimmick::isKillSceneObject)
        .Method("Dismantle", &DismantleGimmick::Dismantle);
    TypeBuilder<ExprodeBreakable>("ExprodeBreakable")
        .Field("breakables", &ExprodeBreakable::breakables)
        .Field("explotionDelayDuration", &ExprodeBreakable::explotionDelayDuration)
        .Field("setLookDelayDuration", &ExprodeBreakable::setLookDelayDuration)
        .Field("playerShake", &ExprodeBreakable::playerShake)
        .Field("explosionParticle", &ExprodeBreakable::explosionParticle)
        .Field("_enemy", &ExprodeBreakable::_enemy);
}

}  // namespace game
