/*
 * Moves an object through a list of points, one per jump. Update() turns a pointer release near
 * the aim marker into TeleportNext(), which can also be called directly; that method checks
 * whether a jump is allowed and starts the coroutine that performs it. `teleporting_` keeps jumps
 * from overlapping, and `next_` counts the points used up.
 */
#include "game/levelscripts/events/Teleport.h"

#include <glm/glm.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"
#include "game/core/LevelServices.h"
#include "game/enemies/Enemy.h"
#include "game/player/InputManager.h"

namespace game {

void Teleport::Update() {
    if (!isAimTrigger || teleporting_ || !aim) return;
    LevelServices* level = FindLevelServices(*this);
    InputManager* input = level ? level->Input() : nullptr;
    if (!input || !input->justPointerUp) return;
    // The limit itself still counts as a hit: with `teleportDist` 1, a distance of 0.5 or 1 jumps
    // and 1.5 does not.
    if (glm::distance(aim->GetTransform().Position(), GetTransform().Position()) > teleportDist) return;
    TeleportNext();
}

void Teleport::TeleportNext() {
    // This bound is what lets CoTeleport() index `teleportPoints` without a check of its own.
    if (teleporting_ || next_ >= static_cast<int>(teleportPoints.size())) return;
    // A held or dead enemy is the hand's now: it must not vanish from it.
    if (const auto* enemy = GetComponent<Enemy>(); enemy && (enemy->killed || enemy->isGrabbed())) return;
    // Set before the start, because the coroutine clears it at its end and has no wait on the way
    // when the delay is zero.
    teleporting_ = true;
    StartCoroutine(CoTeleport());
}

void Teleport::PlaceAt(engine::SceneObject& point) {
    GetTransform().SetPosition(point.GetTransform().Position());
    // A body keeps no speed from before the jump.
    for (auto* body : Object().GetComponentsInChildren<engine::RigidBody>()) {
        if (body->IsKinematic()) continue;
        body->SetVelocity(glm::vec3(0));
        body->SetAngularVelocity(glm::vec3(0));
    }
}

engine::Routine Teleport::CoTeleport() {
    engine::Log::Info("TeleportStart");
    onBeginTeleport.Invoke();
    if (teleportTmp) PlaceAt(*teleportTmp);
    if (teleportDelay > 0) co_yield engine::WaitForSeconds{teleportDelay};
    engine::SceneObject* point = teleportPoints[static_cast<size_t>(next_)].Get();
    // Advanced even when the point is unset: that jump uses up its turn and leaves the object
    // where it is, at `teleportTmp` if there is one.
    ++next_;
    if (point) {
        PlaceAt(*point);
        if (blocker)
            blocker->GetTransform().SetPosition(point->GetTransform().Position() +
                                                glm::vec3(0, 0, kBlockerOffsetZ));
    }
    // Raised while `teleporting_` is still true, so a listener that calls TeleportNext() from here
    // is ignored.
    onEndTeleport.Invoke();
    teleporting_ = false;
    // With two points, the first jump leaves `next_` at 1 and returns here; the second makes it 2
    // and goes on to the final event.
    if (next_ < static_cast<int>(teleportPoints.size())) co_return;
    onFinalTeleport.Invoke();
    onBeginTeleport.bindings.clear();
    onEndTeleport.bindings.clear();
    onFinalTeleport.bindings.clear();
    isAimTrigger = false;
}

void RegisterTeleportTypes() {
    using engine::TypeBuilder;
    TypeBuilder<Teleport>("Teleport")
        .Field("isAimTrigger", &Teleport::isAimTrigger)
        .Field("aim", &Teleport::aim)
        .Field("teleportDist", &Teleport::teleportDist)
        .Field("teleportDelay", &Teleport::teleportDelay)
        .Field("teleportTmp", &Teleport::teleportTmp)
        .Field("teleportPoints", &Teleport::teleportPoints)
        .Field("blocker", &Teleport::blocker)
        .Field("onBeginTeleport", &Teleport::onBeginTeleport)
        .Field("onEndTeleport", &Teleport::onEndTeleport)
        .Field("onFinalTeleport", &Teleport::onFinalTeleport)
        .Method("TeleportNext", &Teleport::TeleportNext);
}

}  // namespace game
