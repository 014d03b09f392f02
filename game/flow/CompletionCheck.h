#pragma once
// CompletionCheck: finds, in a level template, enemies that start inactive where nothing in the level
// can ever activate them. An elimination level holding one can never be completed, so the driver
// refuses it at load instead of leaving the player in a level with no way out.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game {

/// Empty when every enemy of the level template `root` is active at start or can be activated; else
/// the error naming the hidden enemies' node. An enemy node is one with an Enemy component or a nested
/// "Templates/Enemy..." template. A hidden group (the topmost inactive node above enemies) counts as
/// reachable when a live component outside it refers to it or to a node inside it, by a field or an
/// event list. A component is live when its node is active (or in a reachable group) and its type acts
/// on its own, or, for types that act only when called (event relays), when a live component refers
/// to its node. Time-limit levels end on their own and are never refused.
std::string FindUnreachableEnemies(const nlohmann::json& root);

}  // namespace game
