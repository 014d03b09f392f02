/*
 * Keeps the record of the level being played: who was killed, by what and when, which mechanics
 * acted and which enemies were lost. Types marked at start-up through MarkMechanicTypes decide
 * what counts as a mechanic; Kill and Act consult that set and file their entries under type
 * names. Begin resets the record and sets the time that kill times are measured from.
 */
#include "game/core/LevelReport.h"

#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace game {

namespace {

std::unordered_set<const engine::TypeInfo*>& Mechanics() {
    static std::unordered_set<const engine::TypeInfo*> types;
    return types;
}

}  // namespace

const char* KillCauseName(KillCause cause) {
    // Indexed by the enum's value, so the names must stay in KillCause order.
    static constexpr const char* kNames[kKillCauseCount] = {
        "hand", "enemy", "prop", "explosion", "trap", "script", "gimmick", "impact", "fall"};
    int i = static_cast<int>(cause);
    return i >= 0 && i < kKillCauseCount ? kNames[i] : "?";
}

bool MechanicCause(KillCause cause) {
    return cause == KillCause::Explosion || cause == KillCause::Trap || cause == KillCause::Script ||
           cause == KillCause::Gimmick;
}

LevelRecord& LevelRecord::Current() {
    static LevelRecord record;
    return record;
}

// The assignment below wipes every field, so the watching flag and the drivers are taken out first
// and put back. Driver pairs with either end gone are dropped here.
void LevelRecord::Begin(double seconds) {
    bool watch = watching;
    // A level's scripts may start before its record begins; what they drive stays theirs until the
    // bodies are gone.
    auto drivers = std::move(driven);
    *this = LevelRecord{};
    start = seconds;
    watching = watch;
    for (auto& entry : drivers)
        if (entry.first && entry.second) driven.push_back(std::move(entry));
}

// A body has one driver at a time: a second call for the same body replaces the first.
void LevelRecord::Drives(engine::Component& mechanic, engine::SceneObject& body) {
    for (auto& [object, driver] : driven)
        if (object.Get() == &body) {
            driver = &mechanic;
            return;
        }
    driven.emplace_back(&body, &mechanic);
}

engine::Component* LevelRecord::DriverOf(const engine::SceneObject& body) const {
    for (const auto& [object, driver] : driven)
        if (object.Get() == &body) return driver.Get();
    return nullptr;
}

void LevelRecord::Kill(KillCause cause, const engine::Component* by) {
    KillRecord k;
    k.cause = cause;
    k.seconds = engine::Time::Seconds() - start;
    if (by) {
        const engine::TypeInfo* type = by->Type();
        k.mechanic = IsMechanic(type);
        // A component without type information is named after its object instead.
        k.by = type ? type->name : by->Object().Name();
        if (k.mechanic) Act(k.by, Acted::Kill);
    }
    kills.push_back(std::move(k));
}

void LevelRecord::Act(const engine::Component& component, Acted how) {
    const engine::TypeInfo* type = component.Type();
    if (IsMechanic(type)) Act(type->name, how);
}

void LevelRecord::Act(const std::string& type, Acted how) {
    std::string& letters = acted[type];
    // Each kind of act is one character, stored once per type: two kills by the same type leave a
    // single letter.
    if (letters.find(static_cast<char>(how)) == std::string::npos) letters += static_cast<char>(how);
}

void LevelRecord::LostEnemy(const engine::Component& enemy, bool alive) {
    // An enemy reported twice counts once, under the state given first.
    if (!lostEnemies.insert(&enemy).second) return;
    if (alive)
        ++lostAlive;
    else
        ++lostDead;
}

void MarkMechanicTypes(size_t first) {
    std::vector<const engine::TypeInfo*> all = engine::TypeRegistry::Instance().All();
    for (size_t i = first; i < all.size(); ++i) Mechanics().insert(all[i]);
}

bool IsMechanic(const engine::TypeInfo* type) { return type && Mechanics().count(type) > 0; }

engine::Component* MechanicInParents(const engine::SceneObject& object, const engine::SceneObject* top) {
    const engine::SceneObject* last = top;
    // The search ends at top only if top is the object itself or one of its ancestors; otherwise
    // only the object itself is searched. With a null top, last stays null and the walk runs up to
    // the root. The nearest mechanic wins.
    if (top) {
        last = &object;
        for (const engine::SceneObject* o = &object; o; o = o->ParentObject())
            if (o == top) last = top;
    }
    for (const engine::SceneObject* o = &object; o; o = o->ParentObject()) {
        for (const auto& c : o->Components())
            if (c && IsMechanic(c->Type())) return c.get();
        if (o == last) break;
    }
    return nullptr;
}

}  // namespace game
