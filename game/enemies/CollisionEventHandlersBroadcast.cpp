/*
 * Passes the engine's contact and trigger callbacks on to subscribers, adding the collider held in
 * _collider as the receiver. Initialize fills that field, from Awake or from an earlier call; if
 * none is found, subscribers get null as the second argument.
 */
#include "game/enemies/CollisionEventHandlersBroadcast.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"

namespace game {

void CollisionEventHandlersBroadcast::Initialize() {
    // A collider that is already set is kept, so repeated calls change nothing once one is found.
    if (!_collider) _collider = GetComponent<engine::Collider>();
}

void CollisionEventHandlersBroadcast::OnCollisionEnter(const engine::Collision& c) {
    if (!OnCollisionEnterHandler.Empty()) OnCollisionEnterHandler.Invoke(c, _collider.Get());
}
void CollisionEventHandlersBroadcast::OnCollisionExit(const engine::Collision& c) {
    if (!OnCollisionExitHandler.Empty()) OnCollisionExitHandler.Invoke(c, _collider.Get());
}
void CollisionEventHandlersBroadcast::OnTriggerEnter(engine::Collider& other) {
    if (!OnTriggerEnterHandler.Empty()) OnTriggerEnterHandler.Invoke(other, _collider.Get());
}
void CollisionEventHandlersBroadcast::OnTriggerStay(engine::Collider& other) {
    if (!OnTriggerStayHandler.Empty()) OnTriggerStayHandler.Invoke(other, _collider.Get());
}
void CollisionEventHandlersBroadcast::OnTriggerExit(engine::Collider& other) {
    if (!OnTriggerExitHandler.Empty()) OnTriggerExitHandler.Invoke(other, _collider.Get());
}

}  // namespace game
