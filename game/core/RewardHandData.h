#pragma once
// RewardHandData: a pending reward-hand offer, carried between cycles of the level loop; never stored.

#include "game/core/HandMaster.h"

namespace game {

struct RewardHandData {
    HandMaster handMaster;       ///< the hand to showcase
    bool targetEnabled = false;  ///< kept for the offer's authoring; nothing reads it
    bool ad = false;             ///< unlocking needs a rewarded advertisement
};

}  // namespace game
