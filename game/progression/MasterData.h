#pragma once
// MasterData: the static hand table of the hand-skin group in force. Entry 0 is always "HandPunch".

#include <string>
#include <string_view>
#include <vector>

#include "game/core/HandMaster.h"

namespace game {

class MasterData {
  public:
    /// Builds the table for the skin group the A/B tests assigned (construct after they are fetched).
    MasterData();
    /// Builds the table for the given skin group text; unknown groups get "HandPunch" only.
    explicit MasterData(std::string_view skin);

    /// The entry named `name`, or null.
    const HandMaster* Find(std::string_view name) const;

    std::vector<HandMaster> hands;

  private:
    void AddHand(std::string name, int adLevel);
};

}  // namespace game
