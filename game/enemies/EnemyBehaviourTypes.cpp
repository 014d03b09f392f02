// Reflection tables of the enemy helpers: wipe-out handlers, behaviours, hit reactions and visuals.

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/CameraImpulse.h"
#include "game/enemies/ABTestHitReaction.h"
#include "game/enemies/CollisionEventHandlersBroadcast.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/enemies/EnemyTypes.h"
#include "game/enemies/EnemyWipeoutActiveHandler.h"
#include "game/enemies/HandEventHandlersBroadcast.h"
#include "game/enemies/behaviours/Chase.h"
#include "game/enemies/behaviours/Fight.h"
#include "game/enemies/behaviours/GiveUpAnimation.h"
#include "game/enemies/behaviours/PartnerDieFight.h"
#include "game/enemies/behaviours/PlayAnimation.h"
#include "game/enemies/behaviours/RandomAnimation.h"
#include "game/enemies/behaviours/SetRandomEnemyAnimation.h"
#include "game/enemies/reactions/HitReaction.h"
#include "game/enemies/reactions/IReaction.h"
#include "game/enemies/visuals/EnemyTransformSynchronizer.h"
#include "game/enemies/visuals/EyeMaterialReplacer.h"
#include "game/player/InputManager.h"

namespace game {

namespace {

// [{"gameObject": {"ref": ...}, "fireCount": 2, "delayActive": 0.5}]
std::string ReadWaitingEnemies(EnemyWipeoutActiveHandler& handler, const nlohmann::json& j,
                               engine::BindContext& ctx) {
    // Rejected before anything is touched, so a wrong type leaves the handler's list as it was.
    if (!j.is_array()) return "expected an array of {\"gameObject\", \"fireCount\", \"delayActive\"}";
    // Sized first: the deferred references keep pointing at these elements.
    handler.waitingEnemies.assign(j.size(), {});
    // The first bad element ends the read. With three entries and a bad second one, entry 0 keeps
    // its data, entry 1 whatever was read before the error, and entry 2 its defaults.
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        // A reference, not a local copy as a reader of plain values could use, since the
        // gameObject link may be filled after this function returns.
        auto& out = handler.waitingEnemies[i];
        // Indexes in messages start at zero, so a bad count in the second entry is reported as
        // element 1, then the key, then the codec's own text.
        std::string at = "element " + std::to_string(i) + ": ";
        if (!e.is_object()) return at + "expected an object";
        // Each key is optional: a missing one keeps the struct's default, while one that the codec
        // refuses fails the whole read.
        if (e.contains("gameObject"))
            if (auto err = engine::FieldCodec<engine::Ref<engine::SceneObject>>::Read(e["gameObject"],
                                                                                      out.gameObject, ctx);
                !err.empty())
                return at + "\"gameObject\": " + err;
        if (e.contains("fireCount"))
            if (auto err = engine::FieldCodec<int>::Read(e["fireCount"], out.fireCount, ctx); !err.empty())
                return at + "\"fireCount\": " + err;
        if (e.contains("delayActive"))
            if (auto err = engine::FieldCodec<float>::Read(e["delayActive"], out.delayActive, ctx);
                !err.empty())
                return at + "\"delayActive\": " + err;
    }
    // An empty string is the success result, matching the err.empty() tests above. An empty array
    // also ends here, with no waiting enemies.
    return {};
}

// Names a reaction type whose reflected fields all come from ColorReaction. The text name is
// passed in because C++ has no portable way to get it from T, and nothing checks that the two
// agree.
template <class T>
void RegisterColorReaction(const char* name) {
    // The template keyword is required: TypeBuilder depends on T here, so without it the compiler
    // would take the angle bracket after Base for a less-than sign.
    engine::TypeBuilder<T>(name).template Base<ColorReaction>();
}

}  // namespace

// Adds the helper types to the tables; RegisterEnemyTypes calls it as its last step. Each string
// is the key that template data must use, so renaming a C++ member is harmless while its string
// stays, and changing a string breaks the data that uses it.
void RegisterEnemyBehaviourTypes() {
    using engine::TypeBuilder;
    // waitingEnemies needs a hand-written reader because its elements are structs with three keys
    // of their own, whereas enemy_parent is a single member that the generic Field handles.
    TypeBuilder<EnemyWipeoutActiveHandler>("EnemyWipeoutActiveHandler")
        .Field("enemy_parent", &EnemyWipeoutActiveHandler::enemy_parent)
        .CustomField("waitingEnemies", ReadWaitingEnemies);
    // Delay and fire count are plain fields of the handler here; in EnemyWipeoutActiveHandler each
    // waiting entry carries its own pair.
    TypeBuilder<EnemyWipeoutAnimatorHandler>("EnemyWipeoutAnimatorHandler")
        .Field("enemy_parent", &EnemyWipeoutAnimatorHandler::enemy_parent)
        .Field("animationName", &EnemyWipeoutAnimatorHandler::animationName)
        .Field("delayAnimation", &EnemyWipeoutAnimatorHandler::delayAnimation)
        .Field("fireCount", &EnemyWipeoutAnimatorHandler::fireCount);

    TypeBuilder<Chase>("Chase")
        .Field("input", &Chase::input)
        .Field("animator", &Chase::animator)
        .Field("idleAnimationName", &Chase::idleAnimationName)
        .Field("chaseAnimationName", &Chase::chaseAnimationName)
        .Field("speed", &Chase::speed);
    // Leading underscores belong to the keys: data must say _particles but particleSetInterval,
    // exactly as written here.
    TypeBuilder<Fight>("Fight")
        .Field("_simpleShake", &Fight::_simpleShake)
        .Field("_particles", &Fight::_particles)
        .Field("particleSetInterval", &Fight::particleSetInterval)
        .Field("particleUnsetDuration", &Fight::particleUnsetDuration)
        .Field("leftEnemy", &Fight::leftEnemy)
        .Field("rightEnemy", &Fight::rightEnemy)
        .Field("leftEnemyPos", &Fight::leftEnemyPos)
        .Field("rightEnemyPos", &Fight::rightEnemyPos)
        .Field("delayEnemiesIntoCameraDuration", &Fight::delayEnemiesIntoCameraDuration)
        .Field("moveEnemiesIntoCameraDuration", &Fight::moveEnemiesIntoCameraDuration)
        .Field("_enemies", &Fight::_enemies);
    TypeBuilder<PartnerDieFight>("PartnerDieFight")
        .Field("partner", &PartnerDieFight::partner)
        .Field("loveParticle", &PartnerDieFight::loveParticle);
    TypeBuilder<GiveUpAnimation>("GiveUpAnimation").Field("delayDuration", &GiveUpAnimation::delayDuration);
    TypeBuilder<RandomAnimation>("RandomAnimation")
        .Field("_animations", &RandomAnimation::_animations)
        .Field("_delay", &RandomAnimation::_delay);
    TypeBuilder<SetRandomEnemyAnimation>("SetRandomEnemyAnimation")
        .Field("isOpen", &SetRandomEnemyAnimation::isOpen)
        .Method("SetNextAnimation", &SetRandomEnemyAnimation::SetNextAnimation);
    TypeBuilder<PlayAnimation>("PlayAnimation")
        .Field("delayDuration", &PlayAnimation::delayDuration)
        .Field("_simpleShake", &PlayAnimation::_simpleShake)
        .Field("isOpen", &PlayAnimation::isOpen)
        .Method("DelayAndPlay", &PlayAnimation::DelayAndPlay);
    // A separate type from PlayAnimation despite the close name: its keys are _delay and Play,
    // where PlayAnimation has delayDuration and DelayAndPlay.
    TypeBuilder<PlayAnimatorState>("PlayAnimatorState")
        .Field("_animator", &PlayAnimatorState::_animator)
        .Field("_stateName", &PlayAnimatorState::_stateName)
        .Field("_delay", &PlayAnimatorState::_delay)
        .Method("Play", &PlayAnimatorState::Play);

    // The shared base of the six colour types below. A field added here reaches all of them
    // through Base, without touching their own registrations.
    TypeBuilder<ColorReaction>("ColorReaction")
        .Field("hitReaction", &ColorReaction::hitReaction)
        .Field("grabReaction", &ColorReaction::grabReaction);
    RegisterColorReaction<RedReaction>("RedReaction");
    RegisterColorReaction<PinkReaction>("PinkReaction");
    RegisterColorReaction<BlueReaction>("BlueReaction");
    RegisterColorReaction<BlackReaction>("BlackReaction");
    RegisterColorReaction<GreenReaction>("GreenReaction");
    RegisterColorReaction<PurpleReaction>("PurpleReaction");
    // One slot per colour, matching the six types above. A seventh colour needs its own
    // registration, a member in ABTestHitReaction and a Field entry here, or data cannot set it.
    TypeBuilder<ABTestHitReaction>("ABTestHitReaction")
        .Field("spine", &ABTestHitReaction::spine)
        .Field("redReaction", &ABTestHitReaction::redReaction)
        .Field("pinkReaction", &ABTestHitReaction::pinkReaction)
        .Field("blueReaction", &ABTestHitReaction::blueReaction)
        .Field("blackReaction", &ABTestHitReaction::blackReaction)
        .Field("greenReaction", &ABTestHitReaction::greenReaction)
        .Field("purpleReaction", &ABTestHitReaction::purpleReaction);
    TypeBuilder<HitReaction>("HitReaction")
        .Field("force", &HitReaction::force)
        .Field("collider", &HitReaction::collider)
        .Field("isDelayExplosion", &HitReaction::isDelayExplosion)
        .Field("impulse", &HitReaction::impulse);
    // Lists only these three fields and names no Base, unlike the colour types, so force and the
    // other HitReaction keys are not part of this entry.
    TypeBuilder<PinkHitReaction>("PinkHitReaction")
        .Field("pinkParticle", &PinkHitReaction::pinkParticle)
        .Field("pinkZone", &PinkHitReaction::pinkZone)
        .Field("duration", &PinkHitReaction::duration);

    TypeBuilder<HandEventHandlersBroadcast>("HandEventHandlersBroadcast")
        .Field("_collisionEventHandlersBroadcast",
               &HandEventHandlersBroadcast::_collisionEventHandlersBroadcast);

    TypeBuilder<EyeMaterialReplacer>("EyeMaterialReplacer")
        .Field("defaultMaterial", &EyeMaterialReplacer::defaultMaterial)
        .Field("deadMaterial", &EyeMaterialReplacer::deadMaterial)
        .Field("autoFindEnemy", &EyeMaterialReplacer::autoFindEnemy)
        .Field("enemy", &EyeMaterialReplacer::enemy)
        .Field("autoReplaceMaterialEnabled", &EyeMaterialReplacer::autoReplaceMaterialEnabled)
        .Method("ReplaceMaterial", &EyeMaterialReplacer::ReplaceMaterial);
    // Two eyes, two parts each (white and black), and a replacer and a renderer per part give 2 x
    // 2 x 2 = 8 fields. Keep side and part the same in a key and its member pointer.
    TypeBuilder<EnemyEyeRenderersCache>("EnemyEyeRenderersCache")
        .Field("leftEyeWhiteMaterialReplacer", &EnemyEyeRenderersCache::leftEyeWhiteMaterialReplacer)
        .Field("leftEyeBlackMaterialReplacer", &EnemyEyeRenderersCache::leftEyeBlackMaterialReplacer)
        .Field("rightEyeWhiteMaterialReplacer", &EnemyEyeRenderersCache::rightEyeWhiteMaterialReplacer)
        .Field("rightEyeBlackMaterialReplacer", &EnemyEyeRenderersCache::rightEyeBlackMaterialReplacer)
        .Field("leftEyeWhiteRenderer", &EnemyEyeRenderersCache::leftEyeWhiteRenderer)
        .Field("leftEyeBlackRenderer", &EnemyEyeRenderersCache::leftEyeBlackRenderer)
        .Field("rightEyeWhiteRenderer", &EnemyEyeRenderersCache::rightEyeWhiteRenderer)
        .Field("rightEyeBlackRenderer", &EnemyEyeRenderersCache::rightEyeBlackRenderer)
        .Method("ManualUpdateReplacer", &EnemyEyeRenderersCache::ManualUpdateReplacer);
    // The key is _autoFindEnemy here but autoFindEnemy on EyeMaterialReplacer; the two are not
    // interchangeable in data.
    TypeBuilder<EnemyAlivingParticleController>("EnemyAlivingParticleController")
        .Field("_autoFindEnemy", &EnemyAlivingParticleController::_autoFindEnemy)
        .Field("_enemy", &EnemyAlivingParticleController::_enemy)
        .Method("Hide", &EnemyAlivingParticleController::Hide);
    TypeBuilder<EnemyTransformSynchronizer>("EnemyTransformSynchronizer")
        .Field("targetEnemy", &EnemyTransformSynchronizer::targetEnemy)
        .Field("ownEnemy", &EnemyTransformSynchronizer::ownEnemy);
    // ragdollParts is this type's own member, distinct from the Enemy field with the same key;
    // filling one does not fill the other.
    TypeBuilder<DoNotUseRagdollCollider>("DoNotUseRagdollCollider")
        .Field("ragdollParts", &DoNotUseRagdollCollider::ragdollParts)
        .Method("OnKill", &DoNotUseRagdollCollider::OnKill);
}

}  // namespace game
