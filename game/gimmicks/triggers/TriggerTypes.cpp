/*
 * Tells the reflection system the names of the trigger and gimmick components and of those members
 * that can be reached by name. Each TypeBuilder statement in RegisterTriggerTypes names one class,
 * then Field pairs a string with a data member and Method pairs a string with a member function.
 * No component is created here and no gimmick logic runs. The strings act as keys: the compiler
 * checks the member pointers but not the text, so renaming a string builds cleanly yet changes the
 * name that data has to use.
 */
#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/Enemy.h"
#include "game/gimmicks/GimmickTypes.h"
#include "game/gimmicks/explosions/Explosive.h"
#include "game/gimmicks/triggers/CommonGimmick.h"
#include "game/gimmicks/triggers/Gimic.h"
#include "game/gimmicks/triggers/Spawners.h"
#include "game/gimmicks/triggers/TriggerActions.h"
#include "game/gimmicks/triggers/WashingMachineInside.h"
#include "game/player/ObjectHitEffect.h"
#include "game/player/ThrowableObject.h"

namespace game {

using engine::TypeOf;

// The statements do not depend on each other's results; each one describes its own class in full.
void RegisterTriggerTypes() {
    using engine::TypeBuilder;
    // The field and the method differ only in the case of their first letter, so the exact
    // spelling decides which one is meant.
    TypeBuilder<Gimic>("Gimic").Field("onGimic", &Gimic::onGimic).Method("OnGimic", &Gimic::OnGimic);
    // The contact events come in groups: a layer mask, a type mask and the event they belong to,
    // with a minimum speed added for the over-speed collision. Grab and throw mirror each other
    // with a throw type, a throwable event, an enemy event and a general one. OnHandContact is the
    // one function callable by name.
    TypeBuilder<CommonGimmick>("CommonGimmick")
        .Field("triggerPoint", &CommonGimmick::triggerPoint)
        .Field("onHandContact", &CommonGimmick::onHandContact)
        .Field("hitEffect", &CommonGimmick::hitEffect)
        .Field("onTriggerLayerMask", &CommonGimmick::onTriggerLayerMask)
        .Field("onTriggerTypeMask", &CommonGimmick::onTriggerTypeMask)
        .Field("onTriggerEnter", &CommonGimmick::onTriggerEnter)
        .Field("onCollisionLayerMask", &CommonGimmick::onCollisionLayerMask)
        .Field("onCollisionTypeMask", &CommonGimmick::onCollisionTypeMask)
        .Field("onCollisionEnter", &CommonGimmick::onCollisionEnter)
        .Field("onCollisionOverSpeedLayerMask", &CommonGimmick::onCollisionOverSpeedLayerMask)
        .Field("onCollisionOverSpeedTypeMask", &CommonGimmick::onCollisionOverSpeedTypeMask)
        .Field("collisionEnterMinimumSpeed", &CommonGimmick::collisionEnterMinimumSpeed)
        .Field("onCollisionEnterOverSpeed", &CommonGimmick::onCollisionEnterOverSpeed)
        .Field("onGrabThrowType", &CommonGimmick::onGrabThrowType)
        .Field("onGrabThrowable", &CommonGimmick::onGrabThrowable)
        .Field("onGrabEnemy", &CommonGimmick::onGrabEnemy)
        .Field("onGrab", &CommonGimmick::onGrab)
        .Field("onThrowThrowType", &CommonGimmick::onThrowThrowType)
        .Field("onThrowThrowable", &CommonGimmick::onThrowThrowable)
        .Field("onThrowEnemy", &CommonGimmick::onThrowEnemy)
        .Field("onThrow", &CommonGimmick::onThrow)
        .Method("OnHandContact", &CommonGimmick::OnHandContact);
    // Nothing on this class is set or called by name, but the class name itself still has to be
    // registered.
    TypeBuilder<DeathTrigger>("DeathTrigger");
    // Has no settings, just two entry points, one for collisions and one for triggers.
    TypeBuilder<RemoveObject>("RemoveObject")
        .Method("RemoveObjectOnCollision", &RemoveObject::RemoveObjectOnCollision)
        .Method("RemoveObjectOnTrigger", &RemoveObject::RemoveObjectOnTrigger);
    TypeBuilder<FireBallGimmick>("FireBallGimmick")
        .Field("explosive", &FireBallGimmick::explosive)
        .Field("fireBallParticleList", &FireBallGimmick::fireBallParticleList)
        .Field("colliderToDestroyList", &FireBallGimmick::colliderToDestroyList)
        .Field("selfDestructDelay", &FireBallGimmick::selfDestructDelay)
        .Method("Explode", &FireBallGimmick::Explode);
    TypeBuilder<HeartSteal>("HeartSteal")
        .Field("enemy", &HeartSteal::enemy)
        .Field("animationName", &HeartSteal::animationName)
        .Field("normalEyeList", &HeartSteal::normalEyeList)
        .Field("heartEyeList", &HeartSteal::heartEyeList)
        .Field("heartParticle", &HeartSteal::heartParticle)
        .Field("heart", &HeartSteal::heart)
        .Method("EnemyGrabbed", &HeartSteal::EnemyGrabbed)
        .Method("HeartStolen", &HeartSteal::HeartStolen);
    // The leading underscore is part of the key and has to appear in data as well.
    TypeBuilder<EnemyRemoveTrigger>("EnemyRemoveTrigger")
        .Field("_particleTemplate", &EnemyRemoveTrigger::_particleTemplate)
        .Field("audioSource", &EnemyRemoveTrigger::audioSource);
    TypeBuilder<SingleSpawnGimmick>("SingleSpawnGimmick")
        .Field("spawnTemplate", &SingleSpawnGimmick::spawnTemplate)
        .Field("deactivateRange", &SingleSpawnGimmick::deactivateRange);
    // timeElapsed is registered like the settings, so the running value can be reached by name
    // too.
    TypeBuilder<RandomAreaSpawnGimmick>("RandomAreaSpawnGimmick")
        .Field("spawnTemplateList", &RandomAreaSpawnGimmick::spawnTemplateList)
        .Field("spawnRadius", &RandomAreaSpawnGimmick::spawnRadius)
        .Field("spawnRotation", &RandomAreaSpawnGimmick::spawnRotation)
        .Field("spawnInterval", &RandomAreaSpawnGimmick::spawnInterval)
        .Field("timeElapsed", &RandomAreaSpawnGimmick::timeElapsed);
    // Base names the parent class and must agree with the class declaration, which derives from
    // ForceField. Only power is listed because it is the one field this class adds.
    TypeBuilder<WashingMachineInside>("WashingMachineInside")
        .Base<ForceField>()
        .Field("power", &WashingMachineInside::power);
}

}  // namespace game
