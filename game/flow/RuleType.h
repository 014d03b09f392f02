#pragma once
// RuleType: the kinds of completion rule, for authoring tools and level data.

namespace game {

enum class RuleType { Eliminate = 0, TimeLimit = 1 };

}  // namespace game
