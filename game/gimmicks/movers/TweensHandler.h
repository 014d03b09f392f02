#pragma once
// TweensHandler: plays its step tweens one after another, optionally ping-ponging through the chain
// for ever (A, B, B reversed, A reversed, A, ...), and stops every tween once the enemy on its object
// dies. CupTweensHandler is the variant that the hand's touch stops instead.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Enemy;
class TweenBase;

class TweensHandler : public engine::Typed<TweensHandler, engine::Component> {
  public:
    std::vector<engine::Ref<TweenBase>> Tweens;
    bool isLoop = false;
    int index = 0;
    bool isReverse = false;
    engine::Ref<Enemy> _enemy;
    bool isKilledTween = false;

    /// Where the chain goes after the step at `index`: sets the next index and direction; false when
    /// the chain ends.
    static bool NextStep(int count, bool loop, int& index, bool& reverse);

    void Awake() override;
    void Start() override;
    void Update() override;

  protected:
    engine::Routine CoChain(bool stopOnKill);
};

class CupTweensHandler : public engine::Typed<CupTweensHandler, TweensHandler> {
  public:
    // A cup is no enemy: it does not look for one and does not stop when one dies, only on the hand.
    void Awake() override {}
    void Start() override;
    void Update() override {}
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
