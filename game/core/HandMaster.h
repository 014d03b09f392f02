#pragma once
// HandMaster: one hand skin of the hand table.

#include <string>

namespace game {

struct HandMaster {
    /// Template name; the hand is loaded from "Hands/" + name.
    std::string name;
    /// The hand may be offered as a reward once the level counter exceeds this; -1 = never offered.
    int adLevel = -1;
};

}  // namespace game
