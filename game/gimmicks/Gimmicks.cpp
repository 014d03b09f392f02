#include "engine/core/TypeInfo.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/gimmicks/Breakable.h"
#include "game/gimmicks/CommonGimmick.h"
#include "game/gimmicks/Explosion.h"
#include "game/gimmicks/Gimic.h"
#include "game/gimmicks/GimmickTypes.h"
#include "game/player/ObjectHitEffect.h"

namespace game {

const engine::TypeInfo* Gimic::Type() const { return engine::TypeOf<Gimic>(); }
const engine::TypeInfo* CommonGimmick::Type() const { return engine::TypeOf<CommonGimmick>(); }
const engine::TypeInfo* Breakable::Type() const { return engine::TypeOf<Breakable>(); }
const engine::TypeInfo* Explosion::Type() const { return engine::TypeOf<Explosion>(); }

void CommonGimmick::OnHandContact(const engine::Collision& collision) {
    if (!HandContact) return;
    onHandContact.Invoke(&collision);
    if (hitEffect && collision.contactCount() > 0)
        hitEffect->Play(collision.GetContact(0).point, collision.GetContact(0).normal);
}

void RegisterGimmickTypes() {
    engine::TypeBuilder<Gimic>("Gimic").Field("onGimic", &Gimic::onGimic).Method("OnGimic", &Gimic::OnGimic);
    engine::TypeBuilder<CommonGimmick>("CommonGimmick")
        .Field("HandContact", &CommonGimmick::HandContact)
        .Field("onHandContact", &CommonGimmick::onHandContact)
        .Field("hitEffect", &CommonGimmick::hitEffect);
    engine::TypeBuilder<Breakable>("Breakable");
    engine::TypeBuilder<Explosion>("Explosion").Field("force", &Explosion::force);
}

}  // namespace game
