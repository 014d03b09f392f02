#pragma once
// CommonGimmick: a template-configured event source. Each source of `triggerPoint` raises its own
// event list: the hand's touch, trigger entries (once per object, however many colliders it has),
// contacts, contacts faster than a speed, and the watched prop or enemy being grabbed or thrown.
// Trigger and contact sources filter by ObjectDefinition type when the other object has one, else by
// layer.

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/Contacts.h"
#include "game/core/IThrowableObject.h"

namespace game {

class Enemy;
class ObjectHitEffect;
class ThrowableObject;

class CommonGimmick : public engine::Typed<CommonGimmick, engine::Component>, public IHandContact {
  public:
    /// Sources, combinable with |.
    enum TriggerPoint : int {
        None = 0,
        HandContact = 1,
        TriggerEnter = 2,
        CollisionEnter = 4,
        CollisionEnterOverSpeed = 8,
        OnGrab = 16,
        OnThrow = 32,
    };

    int triggerPoint = None;
    engine::EventList onHandContact;
    engine::Ref<ObjectHitEffect> hitEffect;
    /// Layers accepted (bit per layer) for objects without an ObjectDefinition.
    int onTriggerLayerMask = 0;
    /// ObjectType flags accepted for objects with an ObjectDefinition.
    int onTriggerTypeMask = 0;
    engine::EventList onTriggerEnter;
    int onCollisionLayerMask = 0;
    int onCollisionTypeMask = 0;
    engine::EventList onCollisionEnter;
    int onCollisionOverSpeedLayerMask = 0;
    int onCollisionOverSpeedTypeMask = 0;
    /// Relative speed, m/s, that a contact must exceed.
    float collisionEnterMinimumSpeed = 20;
    engine::EventList onCollisionEnterOverSpeed;
    /// Object: watch onGrabThrowable; otherwise onGrabEnemy.
    IThrowableObject::ThrowableType onGrabThrowType = IThrowableObject::ThrowableType::Ragdoll;
    engine::Ref<ThrowableObject> onGrabThrowable;
    engine::Ref<Enemy> onGrabEnemy;
    engine::EventList onGrab;
    IThrowableObject::ThrowableType onThrowThrowType = IThrowableObject::ThrowableType::Ragdoll;
    engine::Ref<ThrowableObject> onThrowThrowable;
    engine::Ref<Enemy> onThrowEnemy;
    engine::EventList onThrow;

    /// Colliders of each object (by the object's address) inside the trigger now.
    std::unordered_map<const void*, int> triggerObjectDictionary;
    IThrowableObject::ThrowableState onGrabThrowableState = IThrowableObject::ThrowableState::Idle;
    IThrowableObject::ThrowableState onThrowThrowableState = IThrowableObject::ThrowableState::Idle;

    bool Has(TriggerPoint point) const { return (triggerPoint & point) != 0; }

    /// Called by the hand when its body touches this object.
    void OnHandContact(const engine::Collision& collision) override;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    /// Counts one more collider of `key` inside; true when it is the object's first.
    bool Register(const void* key);
    /// Whether `object` passes a layer mask / type mask filter.
    static bool Accepts(const engine::SceneObject& object, int layerMask, int typeMask, bool logLayer);
    static void Watch(IThrowableObject* watched, IThrowableObject::ThrowableState& last,
                      IThrowableObject::ThrowableState wanted, const engine::EventList& event);
};

}  // namespace game

template <>
struct engine::EnumNames<game::IThrowableObject::ThrowableType> {
    static constexpr std::array<std::pair<game::IThrowableObject::ThrowableType, const char*>, 2> values{{
        {game::IThrowableObject::ThrowableType::Ragdoll, "Ragdoll"},
        {game::IThrowableObject::ThrowableType::Object, "Object"},
    }};
};
