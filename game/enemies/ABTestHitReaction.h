#pragma once
// ABTestHitReaction: the hit-reaction test's hooks on an enemy. This is the part the enemy calls; the
// colour-specific shows (effects stuck to the spine, bursts at the chest) plug in through the hooks below.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace game {

class Enemy;
class EnemyParent;
class LevelServices;

class ABTestHitReaction : public engine::Component {
  public:
    const engine::TypeInfo* Type() const override;

    void Init(EnemyParent& ep, LevelServices& level, Enemy& enemy);
    void GrabbedEnemy(const std::shared_ptr<const engine::Material>& bodyMaterial);
    void Throw(const std::shared_ptr<const engine::Material>& bodyMaterial);
    /// Whether the enemy's colour has a death show.
    bool TryHitAction(const std::shared_ptr<const engine::Material>& bodyMaterial);
    engine::Routine ApplyABTestHitReaction(engine::Transform& chest,
                                           const std::shared_ptr<const engine::Material>& bodyMaterial);

    /// The colour name of a body material: "Enemy_Red" gives "Red"; empty when it does not match.
    static std::string ColorOf(const engine::Material* bodyMaterial);

    /// Shows by colour name; the gimmicks install theirs. Unset hooks show nothing.
    std::function<bool(const std::string& color)> hasReaction;
    std::function<void(const std::string& color, engine::Transform& chest)> playReaction;
    std::function<void(const std::string&color, Enemy&enemy)> onGrabbed, onThrown;

  private:
    engine::Ref<Enemy> enemy_;
    engine::Ref<LevelServices> level_;
};

}  // namespace game
