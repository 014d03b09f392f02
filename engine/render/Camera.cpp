/*
 * Turns a camera's fields and its object's transform into view and projection matrices, and
 * converts points between world, viewport (0..1 across the target) and pixel coordinates. The
 * pixel versions only scale and leave the rest to the viewport versions. Going back to world space
 * rebuilds the point from the field of view or orthographic size instead of inverting a matrix, so
 * a change to the projection must be mirrored there. Results are not cached: a call reads the
 * fields, transform and target size as they are.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/RenderTexture.h"

namespace engine {

Camera* Camera::Main() {
    Camera* tagged = nullptr;
    Camera* fallback = nullptr;
    Scene* scene = Scene::Current();
    ForEach([&](Camera* c) {
        if (tagged || !c->IsActiveAndEnabled() || (scene && &c->GetScene() != scene)) return;
        // A tagged camera wins even when it draws into a texture; the fallback must draw to the
        // screen.
        if (c->Object().CompareTag("MainCamera")) tagged = c;
        if (!fallback && !c->targetTexture) fallback = c;
    });
    return tagged ? tagged : fallback;
}

int Camera::PixelWidth() const { return targetTexture ? targetTexture->Width() : App::ScreenWidth(); }
int Camera::PixelHeight() const { return targetTexture ? targetTexture->Height() : App::ScreenHeight(); }
float Camera::Aspect() const {
    int h = PixelHeight();
    return h > 0 ? float(PixelWidth()) / float(h) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // World to camera space without scale: the camera's own axes are +X right, +Y up, +Z forward.
    const Transform& t = GetTransform();
    // The conjugate of a unit quaternion is its inverse. The translation applies first, then this
    // rotation.
    glm::mat4 rot = glm::mat4_cast(glm::conjugate(t.Rotation()));
    return rot * glm::translate(glm::mat4(1), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    // Left-handed: view-space +Z goes into the screen, mapped to GL's -1..1 depth.
    if (orthographic) {
        // With size 5 on a 1920x1080 target, h is 5 and w about 8.89.
        float h = orthographicSize, w = h * Aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = ProjectionMatrix() * view;
    float w = clip.w;
    // In perspective, w is the view depth, so a point level with the camera would divide by zero.
    if (std::abs(w) < 1e-12f) w = 1e-12f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 vp) const {
    // Point at view depth vp.z on the line through the viewport point.
    glm::vec2 ndc(vp.x * 2 - 1, vp.y * 2 - 1);
    glm::vec3 viewPoint;
    if (orthographic) {
        float h = orthographicSize, w = h * Aspect();
        viewPoint = {ndc.x * w, ndc.y * h, vp.z};
    } else {
        // At 60 degrees t is about 0.577, so at depth 10 the top edge lies 5.77 above the axis.
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        viewPoint = {ndc.x * t * Aspect() * vp.z, ndc.y * t * vp.z, vp.z};
    }
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * viewPoint;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 sp) const {
    // A target of zero size divides by 1 instead of 0.
    float w = float(std::max(PixelWidth(), 1)), h = float(std::max(PixelHeight(), 1));
    return ViewportToWorldPoint({sp.x / w, sp.y / h, sp.z});
}

Ray Camera::ViewportPointToRay(glm::vec3 vp) const {
    const Transform& tr = GetTransform();
    if (orthographic) {
        glm::vec3 o = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
        return Ray(o, tr.Forward());
    }
    // Any positive depth gives the same direction, so 1 will do.
    glm::vec3 far = ViewportToWorldPoint({vp.x, vp.y, 1});
    return Ray(tr.Position(), far - tr.Position());
}

Ray Camera::ScreenPointToRay(glm::vec3 sp) const {
    float w = float(std::max(PixelWidth(), 1)), h = float(std::max(PixelHeight(), 1));
    return ViewportPointToRay({sp.x / w, sp.y / h, 0});
}

}  // namespace engine
