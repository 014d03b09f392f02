#pragma once
// OutOfWorld: what a level does with a body that left the physics world's bound. An enemy that falls
// out is killed and counted once, so the level can still be completed; any other body of the level
// outside the player rig (a prop, a fragment) is removed. Bodies that are not part of the level are
// left asleep where the engine put them.

namespace engine {
class RigidBody;
}

namespace game {

class Level;

enum class OutOfWorldAction {
    None,          ///< not the level's, the player rig's, or an enemy already dead
    KillEnemy,     ///< its enemy was alive: killed now and counted
    RemoveObject,  ///< the body's object was destroyed (at the end of the frame)
};

/// Applies the rule to `body`, one of `level`'s world's bodies that just left the bound.
OutOfWorldAction ApplyOutOfWorldRule(Level& level, engine::RigidBody& body);

}  // namespace game
