/*
 * Breaks an object once, by shattering it or by slicing its meshes, and shares its mass among the
 * fragments. When slicing, the recursive Cut gathers new objects in `pieces`, Slice gives them
 * shapes, bodies and a push, and a coroutine destroys them after a delay. Shattered fragments get
 * their mass here but never enter `pieces`.
 */
#include "game/gimmicks/breakables/BreakGimmick.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/MeshCutter.h"
#include "engine/services/MeshGeometry.h"
#include "engine/services/MeshShatter.h"

namespace game {

// Zeroing one component of the normal makes the cutting plane run parallel to that axis. The
// result is not of unit length.
glm::vec3 BreakGimmick::CutNormal(int freezeAxis) {
    glm::vec3 n(engine::Random::Range(0.0f, 360.0f), engine::Random::Range(0.0f, 360.0f),
                engine::Random::Range(0.0f, 360.0f));
    if (freezeAxis == X) n.x = 0;
    if (freezeAxis == Y) n.y = 0;
    if (freezeAxis == Z) n.z = 0;
    return n;
}

// Shares follow mesh volume: a mass of 10 over volumes 3 and 1 gives 7.5 and 2.5. If no part has a
// volume, the shares are equal.
void BreakGimmick::DistributeMass(const std::vector<engine::SceneObject*>& parts, float totalMass) {
    std::vector<float> volumes;
    float sum = 0;
    for (engine::SceneObject* p : parts) {
        float v = 0;
        if (auto* shape = p->GetComponent<engine::MeshCollider>(); shape && shape->Mesh()) {
            // Mesh volume is in local units, so it is scaled by all three axes; the absolute value
            // keeps a mirrored part from counting as negative.
            glm::vec3 s = glm::abs(p->GetTransform().LossyScale());
            v = std::max(0.0f, engine::MeshVolume(*shape->Mesh()) * s.x * s.y * s.z);
        }
        volumes.push_back(v);
        sum += v;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        float share = sum > 0 ? volumes[i] / sum : 1.0f / static_cast<float>(parts.size());
        auto* rb = parts[i]->GetComponent<engine::RigidBody>();
        // A part without volume among others that have some keeps the mass its body already has.
        if (rb && share > 0) rb->SetMass(totalMass * share);
    }
}

float BreakGimmick::WholeMass() const {
    if (auto* rb = GetComponent<engine::RigidBody>()) return rb->Mass();
    return 1.0f;
}

void BreakGimmick::BreakSelf() {
    // A second break of the same object would shatter or slice what is already gone.
    if (broken_) return;
    broken_ = true;
    if (breakSeAudioSource && breakSeAudioSource->clip) {
        breakSeAudioSource->pitch = engine::Random::Range(minPitch, maxPitch);
        breakSeAudioSource->PlayOneShot(breakSeAudioSource->clip);
    }
    if (breakType == BreakType::Exploder) {
        // Read while the object is still whole, before the shatter replaces it with fragments.
        float mass = WholeMass();
        DistributeMass(engine::MeshShatter::Shatter(Object()), mass);
    } else {
        Slice();
    }
}

void BreakGimmick::Slice() {
    float mass = WholeMass();
    // The whole's colliders go first, or the new pieces would start out overlapping them.
    for (auto& c : colliderList)
        if (c) c->SetEnabled(false);
    glm::vec3 centre = GetTransform().Position() + breakForceOffset;
    for (auto& renderer : meshRendererList) {
        if (!renderer) continue;
        engine::SceneObject& target = renderer->Object();
        Cut(target, numberOfCuts);
        // The cut leaves the target holding one piece of the mesh; it flies with the others rather than
        // vanishing.
        pieces.emplace_back(&target);
        for (auto& piece : pieces) {
            // `pieces` grows across renderers, so this also passes over those fitted out in an
            // earlier round, which would otherwise be pushed again.
            if (!piece || piece->GetComponent<engine::MeshCollider>()) continue;
            piece->SetLayer(pieceLayer);
            auto* shape = piece->AddComponent<engine::MeshCollider>();
            shape->SetConvex(true);
            if (auto* mr = piece->GetComponent<engine::MeshRenderer>(); mr && mr->mesh)
                shape->SetMesh(std::make_shared<engine::MeshData>(mr->mesh->Data()));
            auto* rb = piece->GetComponent<engine::RigidBody>();
            if (!rb) rb = piece->AddComponent<engine::RigidBody>();
            rb->AddExplosionForce(breakForce, centre, 3, 0, engine::ForceMode::Impulse);
        }
    }
    std::vector<engine::SceneObject*> live;
    for (auto& piece : pieces)
        if (piece) live.push_back(piece.Get());
    // Done after the last renderer, because each share depends on the volume of all the pieces
    // together.
    DistributeMass(live, mass);
    StartCoroutine(CoRemovePieces());
}

void BreakGimmick::Cut(engine::SceneObject& target, int depth) {
    auto* renderer = target.GetComponent<engine::MeshRenderer>();
    glm::vec3 anchor = renderer ? renderer->WorldBounds().Center() : target.GetTransform().Position();
    std::vector<engine::SceneObject*> result =
        engine::MeshCutter::Cut(target, anchor, CutNormal(freezeAxis), crossSectionMaterial, false);
    // The target is left out because Slice adds it once itself; deeper calls would otherwise list
    // the same object repeatedly.
    for (engine::SceneObject* o : result)
        if (o != &target) pieces.emplace_back(o);
    // Each level cuts every result again: if each cut yields two parts, a depth of 3 makes 2, then
    // 4, then 8. A depth of 1 or less still cuts once.
    if (depth >= 2)
        for (engine::SceneObject* o : result) Cut(*o, depth - 1);
}

engine::Routine BreakGimmick::CoRemovePieces() {
    co_yield engine::WaitForSeconds{kPieceLifetime};
    // A piece may have been destroyed during the wait, so each reference is tested first.
    for (auto& piece : pieces)
        if (piece) engine::Destroy(piece.Get());
    pieces.clear();
}

}  // namespace game
