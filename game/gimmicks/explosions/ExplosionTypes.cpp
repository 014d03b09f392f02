#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "engine/services/CameraImpulse.h"
#include "game/gimmicks/GimmickTypes.h"
#include "game/gimmicks/explosions/BlackHole.h"
#include "game/gimmicks/explosions/Explosion.h"
#include "game/gimmicks/explosions/ExplosionTrigger.h"
#include "game/gimmicks/explosions/Explosive.h"
#include "game/gimmicks/explosions/ForceField.h"

namespace game {

using engine::TypeOf;

const engine::TypeInfo* Explosion::Type() const { return TypeOf<Explosion>(); }
const engine::TypeInfo* Explosive::Type() const { return TypeOf<Explosive>(); }
const engine::TypeInfo* ExplosionTrigger::Type() const { return TypeOf<ExplosionTrigger>(); }
const engine::TypeInfo* ForceField::Type() const { return TypeOf<ForceField>(); }
const engine::TypeInfo* ForceFieldRegistrator::Type() const { return TypeOf<ForceFieldRegistrator>(); }
const engine::TypeInfo* TornadoForceField::Type() const { return TypeOf<TornadoForceField>(); }
const engine::TypeInfo* PullInFan::Type() const { return TypeOf<PullInFan>(); }
const engine::TypeInfo* BlackHole::Type() const { return TypeOf<BlackHole>(); }
const engine::TypeInfo* BlackHoleRange::Type() const { return TypeOf<BlackHoleRange>(); }

void RegisterExplosionTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Explosion>("Explosion")
        .Field("force", &Explosion::force)
        .Field("collider", &Explosion::collider)
        .Field("impulseSource", &Explosion::impulseSource)
        .Field("isDelayExplosion", &Explosion::isDelayExplosion);
    TypeBuilder<Explosive>("Explosive")
        .Field("explosion", &Explosive::explosion)
        .Field("renderer", &Explosive::renderer)
        .Field("explovedMat", &Explosive::explovedMat)
        .Field("rb", &Explosive::rb)
        .Field("destroyObject", &Explosive::destroyObject)
        .Method("Explosion", &Explosive::Explosion);
    TypeBuilder<ExplosionTrigger>("ExplosionTrigger")
        .Field("onCaughtUpInExplosion", &ExplosionTrigger::onCaughtUpInExplosion);
    TypeBuilder<ForceField>("ForceField");
    TypeBuilder<ForceFieldRegistrator>("ForceFieldRegistrator")
        .Field("forceField", &ForceFieldRegistrator::forceField)
        .Field("isTriggerExitEnabled", &ForceFieldRegistrator::isTriggerExitEnabled);
    TypeBuilder<TornadoForceField>("TornadoForceField")
        .Base<ForceField>()
        .Field("power", &TornadoForceField::power)
        .Field("adjustDistancePower", &TornadoForceField::adjustDistancePower)
        .Field("distanceThreshold", &TornadoForceField::distanceThreshold);
    TypeBuilder<PullInFan>("PullInFan")
        .Base<ForceField>()
        .Field("pullDirection", &PullInFan::pullDirection)
        .Field("mainPullForce", &PullInFan::mainPullForce)
        .Field("pullToCenterForce", &PullInFan::pullToCenterForce)
        .Field("pullToCenterMaxRadius", &PullInFan::pullToCenterMaxRadius)
        .Field("pullToCenterMinRadius", &PullInFan::pullToCenterMinRadius);
    TypeBuilder<BlackHole>("BlackHole")
        .Field("power", &BlackHole::power)
        .Field("range", &BlackHole::range)
        .Method("Init", &BlackHole::Init);
    TypeBuilder<BlackHoleRange>("BlackHoleRange").Field("origin", &BlackHoleRange::origin);
}

}  // namespace game
