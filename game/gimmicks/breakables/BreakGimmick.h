#pragma once
// BreakGimmick: breaks its object on command (BreakSelf), either shattered into fragments or sliced
// into physics pieces by repeated random plane cuts that scatter with a burst and vanish after 3 s.
// A sliced mesh's own object keeps one of the pieces, so the mesh object should be a child of the
// gimmick: the gimmick then outlives its pieces.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/assets/FieldTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Collider;
class Material;
class MeshRenderer;
}  // namespace engine

namespace game {

class BreakGimmick : public engine::Typed<BreakGimmick, engine::Component> {
  public:
    enum class BreakType { Exploder = 0, MeshCut = 1 };
    /// Axis flags for freezeAxis; only a single axis freezes anything.
    enum Axis : int { None = 0, X = 1, Y = 2, Z = 4 };

    BreakType breakType = BreakType::Exploder;
    engine::Ref<engine::AudioSource> breakSeAudioSource;
    float minPitch = 0.9f, maxPitch = 1.1f;
    /// Cut depth: each level splits every piece again (3 → up to 8 pieces per mesh).
    int numberOfCuts = 3;
    std::shared_ptr<const engine::Material> crossSectionMaterial;
    std::vector<engine::Ref<engine::Collider>> colliderList;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRendererList;
    int pieceLayer = 0;
    /// Strength of the scattering burst (explosion impulse, radius 3).
    float breakForce = 5;
    glm::vec3 breakForceOffset{0};
    int freezeAxis = None;
    /// Pieces of the current break.
    std::vector<engine::Ref<engine::SceneObject>> pieces;

    /// Seconds the pieces of a slice live.
    static constexpr float kPieceLifetime = 3.0f;

    void BreakSelf();
    /// Shares `totalMass` between the pieces' bodies by the volume of their convex shapes (equal shares
    /// when no volume is known), so the pieces weigh what the whole did.
    static void DistributeMass(const std::vector<engine::SceneObject*>& pieces, float totalMass);
    /// A random cut-plane normal: components in [0, 360), the frozen axis (exactly one) zero.
    static glm::vec3 CutNormal(int freezeAxis);

  private:
    /// The mass the pieces share: the object's own body, else 1 kg.
    float WholeMass() const;
    void Slice();
    void Cut(engine::SceneObject& target, int depth);
    engine::Routine CoRemovePieces();
    bool broken_ = false;
};

}  // namespace game

template <>
struct engine::EnumNames<game::BreakGimmick::BreakType> {
    static constexpr std::array<std::pair<game::BreakGimmick::BreakType, const char*>, 2> values{{
        {game::BreakGimmick::BreakType::Exploder, "Exploder"},
        {game::BreakGimmick::BreakType::MeshCut, "MeshCut"},
    }};
};
