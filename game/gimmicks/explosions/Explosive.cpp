/*
 * Runs a one-shot detonation: it looks for the level from the prop's parent upwards, moves the
 * blast object there and switches it on, then either destroys the whole prop or frees its body,
 * swaps its material and removes just this component.
 */
#include "game/gimmicks/explosions/Explosive.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "game/core/LevelServices.h"

namespace game {

void Explosive::Explosion() {
    if (done_) return;
    // Raised before any other work, so a call that arrives while the blast is being activated
    // returns at once.
    done_ = true;
    LevelServices* level =
        Object().ParentObject() ? Object().ParentObject()->GetComponentInParent<LevelServices>() : nullptr;
    if (!level) {
        engine::Log::Error("Explosive on '" + Object().Path() +
                           "': no level above it, so the blast stays inside the prop and goes with it. Place "
                           "the prop under the level's root object.");
    } else if (explosion) {
        explosion->GetTransform().SetParent(&level->GetTransform());
        explosion->SetActive(true);
    }
    if (destroyObject) {
        engine::Destroy(&Object());
        return;
    }
    if (rb) rb->SetConstraints(engine::RigidbodyConstraints::None);
    if (renderer && explovedMat) renderer->SetSharedMaterial(explovedMat);
    engine::Destroy(this);
}

}  // namespace game
