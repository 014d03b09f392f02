#pragma once
// RandomAnimation: a showcase that flips the enemy's clip, slowly then fast, ten times over.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class Enemy;

class RandomAnimation : public engine::Typed<RandomAnimation, engine::Component> {
  public:
    /// Clip names under "Animations/".
    std::vector<std::string> _animations;
    /// Seconds before each round.
    float _delay = 1;

    /// The next clip index: uniform in [0, count), never `previous` again when count ≥ 2.
    static int NextIndex(int count, int previous, int draw);

    void Start() override;

  private:
    engine::Routine CoRun();
    engine::Routine CoPhase(Enemy& enemy, int minCount, int maxCount, float wait);
    void PlayRandom(Enemy& enemy);
    int previous_ = -1;
};

}  // namespace game
