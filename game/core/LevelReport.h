#pragma once
// LevelReport: what the mechanics of the running level did, read out by the level report
// (--level-report): why each enemy died, which gimmick and level-script types acted, and what fell off
// the world. Kills and losses are recorded in every run (they are rare); the contact watch and the pose
// sampling that find touched and moved mechanics run only while a report is written.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Component;
class SceneObject;
struct TypeInfo;
}  // namespace engine

namespace game {

/// Why an enemy died. Hand: thrown by the hand (released from its grip). Enemy / Prop: hit hard by a
/// flying enemy body / prop. Explosion: caught in a blast. Trap: a kill zone or contact kill (spikes,
/// death triggers). Script: a level script decided it (timers, charges, arrivals). Gimmick: a moving or
/// pulling gimmick (a swung body, a black hole). Impact: a hard landing on the level itself. Fall: the
/// out-of-world rule.
enum class KillCause { Hand, Enemy, Prop, Explosion, Trap, Script, Gimmick, Impact, Fall };
inline constexpr int kKillCauseCount = 9;
/// Lower-case name of `cause` ("hand", "trap"…).
const char* KillCauseName(KillCause cause);
/// True for causes that are a level mechanic's doing (explosion, trap, script, gimmick).
bool MechanicCause(KillCause cause);

/// How a mechanic acted: took a kill, its object moved, an enemy, prop or the hand touched one of its
/// colliders, or it ran its own effect (an explosion went off, a spawner spawned, a field or mover
/// pushed a body, an enemy was removed).
enum class Acted : char { Kill = 'K', Moved = 'M', Touched = 'T', Event = 'E' };

struct KillRecord {
    KillCause cause = KillCause::Script;
    std::string by;         ///< the type (or object) credited, empty when unknown
    bool mechanic = false;  ///< `by` is a gimmick or level-script type
    double seconds = 0;     ///< scaled seconds since the level began
};

/// The record of the level being played; one per process.
class LevelRecord {
  public:
    static LevelRecord& Current();

    /// Clears everything for a new level that starts at scaled time `seconds`.
    void Begin(double seconds);
    /// Records a death credited to `by` (a mechanic, an enemy, a prop…; null when unknown).
    void Kill(KillCause cause, const engine::Component* by);
    /// Marks `component`'s type as acted when it is a gimmick or level-script type.
    void Act(const engine::Component& component, Acted how);
    void Act(const std::string& type, Acted how);
    /// One of `enemy`'s bodies left the world's bound; `alive` when it was still alive (the level would
    /// stall on it). Each enemy counts once.
    void LostEnemy(const engine::Component& enemy, bool alive);
    /// A body of the level other than an enemy left the bound and was removed.
    void LostObject() { ++lostObjects; }
    /// `mechanic` moves `body` from elsewhere (a train sent by its crossing, a car on a tween): what the
    /// body hits is the mechanic's doing, though the body carries no mechanic of its own.
    void Drives(engine::Component& mechanic, engine::SceneObject& body);
    /// The mechanic that drives `body`, or null.
    engine::Component* DriverOf(const engine::SceneObject& body) const;

    double start = 0;
    std::vector<KillRecord> kills;
    /// Mechanic type name to the letters of Acted it did, in first-seen order.
    std::map<std::string, std::string> acted;
    int lostAlive = 0, lostDead = 0, lostObjects = 0;
    std::set<const engine::Component*> lostEnemies;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Ref<engine::Component>>> driven;
    /// When true the contact watch and pose sampling run (set by the report).
    bool watching = false;
};

/// Marks the types registered in TypeRegistry from index `first` on as mechanics (gimmick and level
/// script types); called once at type registration.
void MarkMechanicTypes(size_t first);
bool IsMechanic(const engine::TypeInfo* type);
/// The first gimmick or level-script component on `object` or its parents up to `top` (included; only
/// `object` itself when `top` is not among them; every parent when `top` is null), or null.
engine::Component* MechanicInParents(const engine::SceneObject& object, const engine::SceneObject* top);

}  // namespace game
