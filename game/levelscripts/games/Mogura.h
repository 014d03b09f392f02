#pragma once
// MoguraTable and Mogura: moles that pop up from a table's free holes in turn; each one hit scores.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SceneObject;
}

namespace game {

class Mogura;

/// Hands out its free spawn points at random and keeps the score of the moles hit.
class MoguraTable : public engine::Typed<MoguraTable, engine::Component> {
  public:
    static constexpr int kScorePerMole = 25;

    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    /// The moles still in play; moles list themselves at start.
    std::vector<engine::Ref<Mogura>> moguras;
    /// Seconds a mole stays down before it pops up.
    float popUpDelay = 0.5f;
    /// Seconds a mole stays up.
    float appearTime = 0.5f;
    int score = 0;

    /// A random free point, now taken; −1 when none is free.
    int TakeFreePoint();
    /// Puts a taken point back on the free list (ignored when it is free already or unknown).
    void ReturnPoint(int index);
    const std::vector<int>& FreePoints() {
        ListPoints();
        return free_;
    }
    glm::vec3 PointPosition(int index) const;
    void Register(Mogura& mole);
    /// A mole was hit: it leaves the moles in play and the score goes up, once per mole.
    void OnMoguraKilled(Mogura& mole);

  private:
    /// Every spawn point starts free; listed at the first call, after the template set the field.
    void ListPoints();
    std::vector<int> free_;
    bool listed_ = false;
};

/// A mole of a MoguraTable (on an enemy with a kinematic body): waits down, rises at a random free
/// point (0.5 s, OutBounce), stays up, shrinks away and comes up again at another point; once the
/// hand takes it or it dies it stops, gives its point back and, when killed, scores.
class Mogura : public engine::Typed<Mogura, engine::Component> {
  public:
    static constexpr float kRiseTime = 0.5f;
    static constexpr float kShrinkTime = 0.25f;
    static constexpr float kShrunkScale = 0.1f;

    engine::Ref<MoguraTable> table;
    /// How far below its point it waits.
    float hideDepth = 2;

    int Point() const { return point_; }
    bool Playing() const { return playing_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine CoPlay();
    void StopPlaying();
    int point_ = -1;
    bool playing_ = false;
    bool scored_ = false;
    glm::vec3 scale_{1};
};

}  // namespace game
