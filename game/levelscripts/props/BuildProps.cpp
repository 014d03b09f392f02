/*
 * Contact-driven props that change shape: bricks that fill a bridge, a hole that widens and a wall
 * that takes coloured marks. A loose brick finds the bridge it touched and hands itself to
 * PlaceBrick(), which keeps its progress purely in the active flags of the slots. The hole
 * remembers what has entered by address and scales itself up to a cap. The wall keeps two pixel
 * buffers, a mask of the hits and the texture on show; Awake() must create them before Paint() can
 * do anything.
 */
#include "game/levelscripts/props/BuildProps.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/enemies/Enemy.h"

namespace game {

// Slots are searched in list order and unset entries are skipped: with shown, unset, hidden,
// hidden the third entry is the one filled.
bool xo_63_bridge::PlaceBrick(engine::SceneObject& brick) {
    auto slot =
        std::find_if(myBricks.begin(), myBricks.end(), [](const auto& s) { return s && !s->ActiveSelf(); });
    // A full bridge leaves the brick visible and untouched, and the false result lets the caller
    // try again at a later contact.
    if (slot == myBricks.end()) return false;
    (*slot)->SetActive(true);
    brick.SetActive(false);
    return true;
}

// Slots that were already visible when the level began count as well, since only the active flag
// is looked at.
int xo_63_bridge::PlacedCount() const {
    return static_cast<int>(
        std::count_if(myBricks.begin(), myBricks.end(), [](const auto& s) { return s && s->ActiveSelf(); }));
}

void xo_63_bridge::DisenabledBricks() {
    if (!bricksParent) return;
    engine::Transform& parent = bricksParent->GetTransform();
    // Only direct children are visited. Each gets a collider and a body if it lacks them, while
    // existing ones are kept and just made dynamic.
    for (int i = 0; i < parent.ChildCount(); ++i) {
        engine::SceneObject& brick = parent.GetChild(i)->Object();
        if (!brick.GetComponent<engine::Collider>()) brick.AddComponent<engine::BoxCollider>();
        auto* body = brick.GetComponent<engine::RigidBody>();
        if (!body) body = brick.AddComponent<engine::RigidBody>();
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->WakeUp();
    }
}

void xo_63_bricks::OnCollisionEnter(const engine::Collision& collision) {
    if (placed_ || !collision.gameObject) return;
    auto* bridge = collision.gameObject->GetComponentInParent<xo_63_bridge>();
    // placed_ is set only on success. Once set, further contacts of the same brick cannot fill a
    // second slot.
    if (bridge && bridge->PlaceBrick(Object())) placed_ = true;
}

void xo_65_hole::OnTriggerEnter(engine::Collider& other) {
    // Colliders without a rigid body, such as fixed scenery, do not grow the hole.
    engine::RigidBody* body = other.AttachedRigidbody();
    if (!body || !hole) return;
    // A ragdoll is a dozen bodies but one thing falling in.
    Enemy* enemy = body->Object().GetComponentInParent<Enemy>();
    // The address is just a key and is never followed. insert() reports false for a key already
    // present, so the second limb of an enemy ends here.
    if (!grown_.insert(enemy ? static_cast<const void*>(enemy) : body).second) return;
    engine::Transform& t = hole->GetTransform();
    glm::vec3 s = t.LocalScale();
    // A scale of zero or less is refused before it becomes the divisor below.
    if (s.x >= kMaxScaleX || s.x <= 0) return;
    // The last step is shortened to land on the cap: at x = 4.0 the factor is 4.3 / 4.0 = 1.075
    // instead of 1.1. Starting at 1, fifteen entries give about 4.18 and the sixteenth reaches
    // 4.3. All three axes take the factor, though only x is tested.
    float factor = std::min(kGrowth, kMaxScaleX / s.x);
    t.SetLocalScale(s * factor);
}

// This is a case-sensitive substring search, so "mat_R (copy)" still counts as red. If several
// tags occur, R wins over G and G over B. The fallback has alpha 0, which Paint() takes as nothing
// to paint.
glm::vec4 MultiHitColorOnHit::MaskFor(std::string_view name) {
    if (name.find("mat_R") != std::string_view::npos) return mask_R;
    if (name.find("mat_G") != std::string_view::npos) return mask_G;
    if (name.find("mat_B") != std::string_view::npos) return mask_B;
    return mask_N;
}

void MultiHitColorOnHit::Awake() {
    // The clamp bounds the buffers: 512 needs 1,048,576 bytes for each, and the upper limit of
    // 4096 needs 67,108,864.
    textureResolution = std::clamp(textureResolution, 1, 4096);
    mask_.assign(static_cast<size_t>(textureResolution) * textureResolution * 4, 0);
    // What the wall shows: its own colour where nothing hit, the mark colour elsewhere.
    texture_ = std::make_shared<engine::Texture>(textureResolution, textureResolution,
                                                 std::vector<uint8_t>(mask_.size(), 255), "HitMask");
    engine::Renderer* r = wall ? wall.Get() : GetComponent<engine::Renderer>();
    if (r)
        if (engine::Material* m = r->GetMaterial()) m->SetTexture("_MainTex", texture_);
}

void MultiHitColorOnHit::Paint(glm::vec3 point, glm::vec4 colour) {
    // An empty mask means that Awake() has not run yet.
    if (colour.a <= 0 || mask_.empty()) return;
    glm::vec3 local = GetTransform().InverseTransformPoint(point);
    int n = textureResolution;
    // Local 0 maps to pixel 256 at resolution 512. floor() matters just outside the edge: -0.501
    // gives -0.512 and so pixel -1, where a plain cast would give 0.
    int cx = static_cast<int>(std::floor((local.x + 0.5f) * n)),
        cy = static_cast<int>(std::floor((local.y + 0.5f) * n));
    std::vector<uint8_t> shown = texture_ ? texture_->Pixels() : std::vector<uint8_t>();
    uint8_t rgba[4];
    for (int c = 0; c < 4; ++c)
        rgba[c] = static_cast<uint8_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255));
    bool any = false;
    // The square around the centre is cut to the texture, so a hit near or beyond an edge paints
    // only the part that lies inside. With cx = 5 and radius 24, x runs from 0 to 29.
    for (int y = std::max(0, cy - radius); y <= std::min(n - 1, cy + radius); ++y)
        for (int x = std::max(0, cx - radius); x <= std::min(n - 1, cx + radius); ++x) {
            // Squared distances avoid a root. For radius 24 the limit is 576: offset (16, 17)
            // gives 545 and is painted, (17, 17) gives 578 and is not.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
            size_t at = (static_cast<size_t>(y) * n + x) * 4;
            // Pixels are overwritten, not blended, so the latest hit wins where discs overlap.
            std::copy(rgba, rgba + 4, mask_.begin() + at);
            if (!shown.empty()) std::copy(rgba, rgba + 4, shown.begin() + at);
            any = true;
        }
    // The texture is updated once after the whole disc, and not at all if the disc missed the
    // wall.
    if (any && texture_) texture_->SetPixels(n, n, std::move(shown));
}

void MultiHitColorOnHit::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    auto* r = collision.gameObject->GetComponent<engine::Renderer>();
    // The renderer may sit on a child of the hitting object. If none is found, the empty name
    // leads to no mark.
    if (!r) r = collision.gameObject->GetComponentInChildren<engine::Renderer>();
    auto material = r ? r->SharedMaterial() : nullptr;
    glm::vec4 colour = MaskFor(material ? std::string_view(material->name) : std::string_view());
    for (const auto& contact : collision.contacts) Paint(contact.point, colour);
}

void RegisterBuildPropsTypes() {
    using engine::TypeBuilder;
    TypeBuilder<xo_63_bridge>("xo_63_bridge")
        .Field("myBricks", &xo_63_bridge::myBricks)
        .Field("bricksParent", &xo_63_bridge::bricksParent)
        .Method("DisenabledBricks", &xo_63_bridge::DisenabledBricks);
    // A brick has no settings, so the type is registered by name alone.
    TypeBuilder<xo_63_bricks>("xo_63_bricks");
    TypeBuilder<xo_65_hole>("xo_65_hole").Field("hole", &xo_65_hole::hole);
    TypeBuilder<MultiHitColorOnHit>("MultiHitColorOnHit")
        .Field("textureResolution", &MultiHitColorOnHit::textureResolution)
        .Field("radius", &MultiHitColorOnHit::radius)
        .Field("wall", &MultiHitColorOnHit::wall);
}

}  // namespace game
