/*
 * Cuts a scene object by moving the world plane into its mesh space, splitting the mesh there and
 * showing the two halves on objects with the same placement. Mesh, cap and look are read and
 * written through MeshBackend, so this code touches no renderer itself. A refused plane, a missing
 * mesh or a plane that divides nothing returns just the target, unchanged.
 */
#include "engine/services/MeshCutter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/MeshBackend.h"
#include "engine/services/MeshGeometry.h"

namespace engine {
namespace {

// Copying the local transform under the same parent gives the same world placement, so a half can
// use the target's mesh coordinates as they are.
SceneObject* Sibling(SceneObject& target) {
    Transform* parent = target.GetTransform().Parent();
    SceneObject* o = target.GetScene().CreateObject(target.Name(), parent);
    Transform& t = o->GetTransform();
    t.SetLocalPosition(target.GetTransform().LocalPosition());
    t.SetLocalRotation(target.GetTransform().LocalRotation());
    t.SetLocalScale(target.GetTransform().LocalScale());
    o->SetLayer(target.Layer());
    o->SetTag(target.Tag());
    return o;
}

}  // namespace

std::vector<SceneObject*> MeshCutter::Cut(SceneObject& target, glm::vec3 anchorPoint, glm::vec3 normal,
                                          std::shared_ptr<const Material> capMaterial, bool keepTarget) {
    MeshBackend& backend = MeshBackend::Current();
    auto mesh = backend.meshOf ? backend.meshOf(target) : nullptr;
    if (!mesh || mesh->indices.empty()) {
        Log::Warning("MeshCutter.Cut: '" + target.Path() + "' shows no mesh; nothing cut");
        return {&target};
    }
    // A NaN or infinite component in either vector makes the dot product non-finite, so one test
    // covers all six.
    if (!std::isfinite(glm::dot(anchorPoint, normal)) || glm::length(normal) < 1e-8f) {
        Log::Error("MeshCutter.Cut: refused a NaN, infinite or zero plane on '" + target.Path() + "'");
        return {&target};
    }
    // Into the mesh's space: points by the inverse placement, normals by its transpose.
    Transform& t = target.GetTransform();
    glm::vec3 localPoint = t.InverseTransformPoint(anchorPoint);
    // For an object scaled by 2 along x, the world normal (1, 1, 0) becomes (2, 1, 0), since world
    // x + y is 2x + y in mesh coordinates. The result need not have unit length; CutPiece
    // normalizes it.
    glm::vec3 localNormal = glm::transpose(glm::mat3(t.LocalToWorldMatrix())) * normal;
    MeshPiece piece{*mesh, {}};
    // The old cap is cut along with the body but kept apart, so it stays cap material in both
    // halves.
    if (auto cap = backend.capOf ? backend.capOf(target) : nullptr) piece.cap = *cap;
    MeshCut cut = CutPiece(piece, localPoint, localNormal);
    // An undivided mesh comes back whole on one side, leaving the other body empty. Returning here
    // comes before any sibling is created.
    if (cut.front.body.indices.empty() || cut.back.body.indices.empty()) return {&target};
    // Moves the data out of the piece, so each half can be shown only once.
    auto show = [&](SceneObject& o, MeshPiece& piece) {
        if (backend.show)
            backend.show(o, target, std::make_shared<MeshData>(std::move(piece.body)),
                         std::make_shared<MeshData>(std::move(piece.cap)), capMaterial);
    };
    std::vector<SceneObject*> result{&target};
    if (keepTarget) {
        SceneObject* a = Sibling(target);
        SceneObject* b = Sibling(target);
        show(*a, cut.front);
        show(*b, cut.back);
        result.push_back(a);
        result.push_back(b);
    } else {
        SceneObject* b = Sibling(target);
        show(*b, cut.back);  // first: `show` copies the look from the target, which changes next
        show(target, cut.front);
        result.push_back(b);
    }
    return result;
}

}  // namespace engine
