#pragma once
// Mogura2Manager and Mogura2: moles that rise from holes, taunt, sink and tunnel to another free hole.
// The manager is one per process and outlives the level it came with, so the holes it learnt stay
// known when the level is played again.

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class Mogura2Manager : public engine::Typed<Mogura2Manager, engine::Component> {
  public:
    static constexpr const char* kHolePrefix = "Hole_";

    /// The manager in force, or null.
    static Mogura2Manager* Instance();

    /// The first manager keeps itself across level changes and learns its holes; a later one removes
    /// itself.
    void Awake() override;
    /// A random free hole, now taken; none (logged) when every hole is taken.
    std::optional<int> TakeFreeHole();
    /// Frees a taken hole (ignored for a free or unknown one).
    void ReleaseHole(int index);
    /// The hole's x/z.
    glm::vec2 HolePosition(int index) const;
    size_t HoleCount() const { return holes_.size(); }
    size_t FreeCount() const;

  private:
    std::vector<glm::vec2> holes_;
    std::vector<bool> taken_;
};

/// A mole (on an enemy with a kinematic body) that waits `startDelay`, then again and again: rises by
/// `popUpHeight` at its hole, stays up `aoriDelay` seconds taunting, sinks, waits `moveDelay` and
/// tunnels to another free hole at `moveSpeed` units per second. It stops and frees its hole once the
/// hand takes it, it dies or it is destroyed.
class Mogura2 : public engine::Typed<Mogura2, engine::Component> {
  public:
    static constexpr float kPopTime = 0.4f;

    float popUpHeight = 2;
    float startDelay = 1;
    float moveDelay = 1;
    float aoriDelay = 3;
    float moveSpeed = 1;

    std::optional<int> Hole() const { return hole_; }
    /// Rising or up; false from the moment it starts to sink.
    bool Up() const { return up_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine CoPlay();
    void Stop();
    void Release();
    std::optional<int> hole_;
    float baseY_ = 0;
    bool playing_ = false;
    bool up_ = false;
};

}  // namespace game
