/*
 * Registers the explosion, force field and black hole components with the engine's reflection.
 * Fields and methods are exposed by name, and the two concrete force fields also name ForceField
 * as their base. State that the components work out while running is left unregistered.
 */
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

void RegisterExplosionTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Explosion>("Explosion")
        .Field("force", &Explosion::force)
        .Field("collider", &Explosion::collider)
        .Field("impulseSource", &Explosion::impulseSource)
        .Field("isDelayExplosion", &Explosion::isDelayExplosion);
    // Three similar names meet here: the type "Explosion" above, this type's field "explosion" and
    // its method "Explosion". They differ only in case or in kind, so take care when renaming one.
    TypeBuilder<Explosive>("Explosive")
        .Field("explosion", &Explosive::explosion)
        .Field("renderer", &Explosive::renderer)
        .Field("explovedMat", &Explosive::explovedMat)
        .Field("rb", &Explosive::rb)
        .Field("destroyObject", &Explosive::destroyObject)
        .Method("Explosion", &Explosive::Explosion);
    TypeBuilder<ExplosionTrigger>("ExplosionTrigger")
        .Field("onCaughtUpInExplosion", &ExplosionTrigger::onCaughtUpInExplosion);
    // The base has no fields of its own and is registered ahead of TornadoForceField and
    // PullInFan, which refer to it through Base.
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
    // `col`, `maxDist` and the layer ids are absent because Init computes them, and `rbs` because
    // the range fills it during play.
    TypeBuilder<BlackHole>("BlackHole")
        .Field("power", &BlackHole::power)
        .Field("range", &BlackHole::range)
        .Method("Init", &BlackHole::Init);
    // `level` is not exposed, since it is taken from the first enemy caught.
    TypeBuilder<BlackHoleRange>("BlackHoleRange").Field("origin", &BlackHoleRange::origin);
}

}  // namespace game
