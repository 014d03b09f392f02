/*
 * Supplies the default functions through which mesh services read and change scene objects. A mesh
 * is read from the object's renderer and its cap from an active child named "Cap"; Show writes
 * both back in the same layout, so a shown piece can be read and cut again. AddBody gives a piece
 * its collider and motion. Callers reach these functions through the one shared backend that
 * Current returns.
 */
#include "engine/services/MeshBackend.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

std::shared_ptr<const MeshData> MeshOf(SceneObject& object) {
    auto* r = object.GetComponent<MeshRenderer>();
    if (!r || !r->mesh) return nullptr;
    // The pointer shares ownership of the Mesh but points at the data inside it.
    return std::shared_ptr<const MeshData>(r->mesh, &r->mesh->Data());  // keeps the Mesh alive
}

std::shared_ptr<const MeshData> CapOf(SceneObject& object) {
    Transform* cap = object.GetTransform().Find("Cap");
    // Show hides an unneeded cap instead of deleting it, so an inactive one counts as no cap.
    if (!cap || !cap->Object().ActiveSelf()) return nullptr;
    return MeshOf(cap->Object());
}

MeshRenderer& RendererOn(SceneObject& object) {
    auto* r = object.GetComponent<MeshRenderer>();
    return r ? *r : *object.AddComponent<MeshRenderer>();
}

void Show(SceneObject& object, SceneObject& lookFrom, std::shared_ptr<const MeshData> body,
          std::shared_ptr<const MeshData> cap, std::shared_ptr<const Material> capMaterial) {
    std::vector<std::shared_ptr<const Material>> materials;
    // Copied by value before anything is changed, because `object` and `lookFrom` may be the same
    // object.
    if (auto* from = lookFrom.GetComponent<MeshRenderer>()) materials = from->sharedMaterials;
    MeshRenderer& r = RendererOn(object);
    r.mesh = body ? std::make_shared<const Mesh>(*body, object.Name()) : nullptr;
    r.SetSharedMaterials(materials);
    Transform* capT = object.GetTransform().Find("Cap");
    if (!cap || cap->indices.empty()) {
        if (capT) capT->Object().SetActive(false);
        return;
    }
    // Reuses the child from an earlier cut, so an object does not collect several caps.
    SceneObject* capObject = capT ? &capT->Object() : object.GetScene().CreateObject("Cap", &object.GetTransform());
    capObject->SetLayer(object.Layer());
    // An earlier Show may have hidden this child.
    capObject->SetActive(true);
    MeshRenderer& cr = RendererOn(*capObject);
    cr.mesh = std::make_shared<const Mesh>(*cap, "Cap");
    cr.SetSharedMaterial(capMaterial ? capMaterial : (materials.empty() ? nullptr : materials[0]));
}

void AddBody(SceneObject& object, const MeshData& shape, glm::vec3 velocity) {
    auto* collider = object.GetComponent<MeshCollider>();
    if (!collider) collider = object.AddComponent<MeshCollider>();
    collider->SetConvex(true);
    // The collider gets its own copy, so `shape` need not outlive the call.
    collider->SetMesh(std::make_shared<const MeshData>(shape));
    auto* body = object.GetComponent<RigidBody>();
    if (!body) body = object.AddComponent<RigidBody>();
    body->SetKinematic(false);
    body->SetVelocity(velocity);
    body->SetAngularVelocity(Random::InsideUnitSphere() * 6.0f);
}

}  // namespace

MeshBackend MeshBackend::Default() {
    MeshBackend b;
    b.meshOf = MeshOf;
    b.capOf = CapOf;
    b.show = Show;
    b.addBody = AddBody;
    return b;
}

MeshBackend& MeshBackend::Current() {
    // Built on the first call and shared from then on; assigning through the returned reference
    // replaces the backend for later callers, while Default returns a fresh copy.
    static MeshBackend backend = Default();
    return backend;
}

}  // namespace engine
