#pragma once
// Props that change shape as things reach them: a bridge rebuilt brick by brick, a hole that grows,
// and a wall that keeps a coloured mark of every hit.

#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
class Texture;
}  // namespace engine

namespace game {

/// A bridge of `myBricks` slots. A brick that reaches it fills the first empty (hidden) slot, so the
/// bridge always grows from its start without gaps, and the brick itself disappears;
/// DisenabledBricks() gives every brick under `bricksParent` a dynamic body, so the bridge collapses.
class xo_63_bridge : public engine::Typed<xo_63_bridge, engine::Component> {
  public:
    std::vector<engine::Ref<engine::SceneObject>> myBricks;
    engine::Ref<engine::SceneObject> bricksParent;
    /// Places `brick`: shows the first hidden slot and hides `brick`. False when every slot is shown.
    bool PlaceBrick(engine::SceneObject& brick);
    void DisenabledBricks();
    /// How many slots are shown.
    int PlacedCount() const;
};

/// A loose brick: its first contact with an xo_63_bridge (on the other object or a parent) places it.
class xo_63_bricks : public engine::Typed<xo_63_bricks, engine::Component> {
  public:
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    bool placed_ = false;
};

/// A trigger that grows `hole` by 10 % for each body that enters (each body once; an enemy's ragdoll
/// counts as one), up to an x scale of kMaxScaleX.
class xo_65_hole : public engine::Typed<xo_65_hole, engine::Component> {
  public:
    static constexpr float kGrowth = 1.1f;
    static constexpr float kMaxScaleX = 4.3f;
    engine::Ref<engine::SceneObject> hole;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    std::set<const void*> grown_;
};

/// Paints a disc of `radius` pixels on its wall's hit texture at each contact, in the colour picked by
/// the hitting object's material ("mat_R" red, "mat_G" green, "mat_B" blue, others none). The wall is
/// its object's local XY face: x and y from −0.5 to 0.5 map to the texture's u and v.
class MultiHitColorOnHit : public engine::Typed<MultiHitColorOnHit, engine::Component> {
  public:
    static constexpr glm::vec4 mask_R{1, 0, 0, 1}, mask_G{0, 1, 0, 1}, mask_B{0, 0, 1, 1}, mask_N{0, 0, 0, 0};
    int textureResolution = 512;
    int radius = 24;
    engine::Ref<engine::Renderer> wall;
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Paints at the world point `point` with `colour` (none paints nothing).
    void Paint(glm::vec3 point, glm::vec4 colour);
    /// The mask colour for a material name.
    static glm::vec4 MaskFor(std::string_view materialName);
    /// The hit mask, RGBA 8-bit, row 0 at v = 0.
    const std::vector<uint8_t>& Mask() const { return mask_; }

  private:
    std::vector<uint8_t> mask_;
    std::shared_ptr<engine::Texture> texture_;
};

}  // namespace game
