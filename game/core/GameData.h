#pragma once
// GameData: per-run state, created empty at start-up and never stored.

#include <optional>

#include "game/core/RewardHandData.h"

namespace game {

struct GameData {
    /// A pending reward-hand offer; while present the level on screen is a showcase level.
    std::optional<RewardHandData> rewardData;
};

}  // namespace game
