/*
 * Makes a second camera shadow the main one and hands its picture to enemy materials. Each
 * LateUpdate finds the main camera if none is held, fits the texture to the screen, then copies
 * pose, lens and sky. AttachSceneTextureToEnemy reads the texture from there and passes it on.
 */
#include "game/flow/CaptureSceneCamera.h"

#include "engine/core/App.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/enemies/Enemy.h"

namespace game {

std::shared_ptr<engine::RenderTexture> CaptureSceneCamera::RenderTexture() const {
    return selfCamera ? selfCamera->targetTexture : nullptr;
}

void CaptureSceneCamera::Awake() {
    if (!selfCamera) selfCamera = GetComponent<engine::Camera>();
    FindTarget();
}

void CaptureSceneCamera::FindTarget() {
    engine::Camera* main = engine::Camera::Main();
    // If this camera is itself the main one it must not become its own target.
    if (main == selfCamera.Get()) main = nullptr;
    targetCamera = main;
    // A new target may carry a different sky, so the search has to run again.
    skyboxSearched_ = false;
}

void CaptureSceneCamera::LateUpdate() {
    if (!targetCamera) FindTarget();
    engine::Camera* self = selfCamera.Get();
    engine::Camera* target = targetCamera.Get();
    if (!self || !target) return;
    int w = engine::App::ScreenWidth(), h = engine::App::ScreenHeight();
    // This is a reference to the camera's own field, so assigning to it below changes where the
    // camera renders.
    auto& texture = self->targetTexture;
    // A screen size of zero keeps the existing texture; otherwise it is rebuilt only when the size
    // differs.
    if (w > 0 && h > 0 && (!texture || texture->Width() != w || texture->Height() != h)) {
        if (texture) texture->Release();
        texture = std::make_shared<engine::RenderTexture>(w, h, "SceneCapture");
    }
    engine::Transform& from = target->GetTransform();
    GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    self->fieldOfView = target->fieldOfView;
    self->nearClipPlane = target->nearClipPlane;
    self->farClipPlane = target->farClipPlane;
    // The sky component is looked up once per target, but its material is copied every frame, so a
    // changed sky material is followed.
    if (!skyboxSearched_) {
        targetSkybox = target->GetComponent<engine::Skybox>();
        skyboxSearched_ = true;
    }
    if (targetSkybox) {
        if (!skybox) skybox = Object().AddComponent<engine::Skybox>();
        skybox->material = targetSkybox->material;
    }
}

void AttachSceneTextureToEnemy::LateUpdate() {
    std::shared_ptr<engine::RenderTexture> texture =
        captureSceneCamera ? captureSceneCamera->RenderTexture() : nullptr;
    if (!texture) return;
    for (auto& enemy : enemies) {
        engine::SkinnedMeshRenderer* renderer = enemy ? enemy->mesh.Get() : nullptr;
        if (!renderer) continue;
        // Per-enemy copy of the material; a material swap (death) replaces it and the next frame
        // copies the new one.
        if (engine::Material* material = renderer->GetMaterial()) {
            // Set every frame because both sides can change: a resize makes a new texture and a
            // death swaps the material.
            material->SetTexture("_SceneTexture", texture);
            material->SetFloat("_SceneTextureBlend", blend);
        }
    }
}

}  // namespace game
