/*
 * Gathers what happens in a level and appends it to a file as one JSON line. FrameEnd notices a
 * new level and opens a record; from then on trigger entries seen by the physics observer and
 * poses sampled every few frames add acts to the shared LevelRecord. CycleEnded, or Finish for a
 * level cut short, hands the result to Write, which closes the level so that it gets no second
 * line. Start has to run first, since FrameEnd does nothing without a Main.
 */
#include "app/LevelReportWriter.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LevelReport.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyParent.h"
#include "game/flow/Level.h"
#include "game/flow/Main.h"
#include "game/flow/TimeLimitRule.h"
#include "game/player/Hand.h"
#include "game/player/ThrowableObject.h"

namespace app {

namespace {

// A mechanic's object counts as moved past these (settling under gravity stays below them).
constexpr float kMovedMetres = 0.05f;
// About 2.9 degrees.
constexpr float kMovedRadians = 0.05f;
// At 60 frames a second this gives 12 samples a second.
constexpr int kSampleEveryFrames = 5;

// A mechanic was touched when an enemy, a prop or the hand entered one of its triggers or colliders.
void NoteEnter(engine::Component& receiver, engine::Collider& other) {
    if (!game::IsMechanic(receiver.Type())) return;
    engine::SceneObject& o = other.Object();
    // The search goes up the parents, so a collider on a child object, such as a limb, still
    // counts as its enemy, prop or hand. Other colliders are ignored.
    if (o.GetComponentInParent<game::Enemy>() || o.GetComponentInParent<game::ThrowableObject>() ||
        o.GetComponentInParent<game::Hand>())
        game::LevelRecord::Current().Act(receiver, game::Acted::Touched);
}

// 12.3456 becomes 1234.56, then 1235, then 12.35.
double Hundredths(double seconds) { return std::round(seconds * 100) / 100; }

}  // namespace

LevelReportWriter::~LevelReportWriter() {
    // Cleared only while it still points to this function, so an observer installed later by other
    // code stays in place.
    if (engine::Physics::enterObserver == &NoteEnter) engine::Physics::enterObserver = nullptr;
    game::LevelRecord::Current().watching = false;
}

void LevelReportWriter::Start(const std::string& path, game::Main& main, bool autoplay) {
    path_ = path;
    main_ = &main;
    autoplay_ = autoplay;
    game::LevelRecord::Current().watching = true;
    // The observer is a plain function without a writer to refer to, which is why acts go into
    // LevelRecord::Current() and not into a member.
    engine::Physics::enterObserver = &NoteEnter;
}

void LevelReportWriter::FrameEnd() {
    game::Main* main = main_.Get();
    if (!main) return;
    game::Level* level = main->level.Get();
    // BeginLevel sets `frame_` to 0, so the first sample falls on the level's fifth frame. Frames
    // without a level are not counted.
    if (level && level != level_.Get()) BeginLevel(*level);
    if (level && ++frame_ % kSampleEveryFrames == 0) SamplePoses();
}

void LevelReportWriter::BeginLevel(game::Level& level) {
    level_ = &level;
    open_ = true;
    frame_ = 0;
    // Finish subtracts this start time to get the seconds of an unfinished level.
    game::LevelRecord::Current().Begin(engine::Time::Seconds());
    present_.clear();
    watched_.clear();
    for (engine::Component* c : level.Object().GetComponentsInChildren<engine::Component>(true)) {
        if (!game::IsMechanic(c->Type())) continue;
        // Counts components, not objects: two of one type on the same object add 2.
        ++present_[c->Type()->name];
        engine::SceneObject& o = c->Object();
        // Compares with the last entry alone, so an object is listed once as long as its
        // components arrive in a row.
        if (!watched_.empty() && watched_.back().object.Get() == &o) continue;
        watched_.push_back({&o, o.GetTransform().Position(), o.GetTransform().Rotation()});
    }
}

void LevelReportWriter::SamplePoses() {
    game::LevelRecord& record = game::LevelRecord::Current();
    // Returning true drops the entry: a destroyed object goes without a note, a moved one after
    // its note, so a move is recorded at most once per level.
    std::erase_if(watched_, [&record](const Watched& w) {
        engine::SceneObject* o = w.object.Get();
        if (!o) return true;
        const engine::Transform& t = o->GetTransform();
        // The angle between two unit quaternions is 2 * acos(|dot|). The absolute value is needed
        // because q and -q are the same rotation, and the cap at 1 keeps rounding from making acos
        // return NaN. A turn of 10 degrees gives a dot of about 0.9962 and 0.175 rad, over the
        // limit.
        float turned = 2 * std::acos(std::min(1.0f, std::abs(glm::dot(t.Rotation(), w.rotation))));
        if (glm::distance(t.Position(), w.position) <= kMovedMetres && turned <= kMovedRadians) return false;
        for (const auto& c : o->Components())
            if (c) record.Act(*c, game::Acted::Moved);
        return true;
    });
}

void LevelReportWriter::CycleEnded(const game::CycleResult& result) {
    // Ignores a cycle end when the level already has its line or none has begun.
    if (!open_) return;
    Write(game::CycleOutcomeName(result.outcome), result.level, result.seconds, result.kills);
}

void LevelReportWriter::Finish() {
    game::Main* main = main_.Get();
    if (!open_ || !main) return;
    const game::LevelRecord& record = game::LevelRecord::Current();
    // No CycleResult exists for a cut-off level, so time and kills come from the record.
    Write("unfinished", main->user.level, static_cast<float>(engine::Time::Seconds() - record.start),
          static_cast<int>(record.kills.size()));
}

void LevelReportWriter::Write(const std::string& outcome, int number, float seconds, int kills) {
    // A last sample catches movement since the latest fifth frame; it must come before the acts
    // are written out below.
    SamplePoses();
    open_ = false;
    game::Main* main = main_.Get();
    game::Level* level = level_.Get();
    const game::LevelRecord& record = game::LevelRecord::Current();
    nlohmann::json line;
    std::string name;
    if (main && !main->levelPaths.empty()) name = game::Main::LevelPathFor(main->levelPaths, number);
    // rfind from position 0 tests the start of the text alone; "Levels/Level05" becomes "Level05",
    // as the prefix has 7 characters.
    if (name.rfind("Levels/", 0) == 0) name = name.substr(7);
    line["level"] = name;
    line["number"] = number;
    line["table"] = main ? main->levelTableName : "";
    line["autoplay"] = autoplay_;
    line["outcome"] = outcome;
    line["seconds"] = Hundredths(seconds);
    line["kills"] = kills;
    // A level without a rule, or no level at all, gives a null cast and is written as "eliminate".
    bool timeLimit = level && dynamic_cast<game::TimeLimitRule*>(level->completeRule.Get());
    line["rule"] = timeLimit ? "time" : "eliminate";
    int enemies = 0, alive = 0;
    if (game::EnemyParent* group = level ? level->Enemies() : nullptr)
        for (const auto& e : group->enemies)
            if (e) {
                // Empty references are skipped: of 5 entries with one empty and 2 killed,
                // `enemies` is 4 and `alive` is 2.
                ++enemies;
                alive += e->killed ? 0 : 1;
            }
    line["enemies"] = enemies;
    line["alive"] = alive;
    nlohmann::json list = nlohmann::json::array();
    for (const game::KillRecord& k : record.kills)
        list.push_back({{"t", Hundredths(k.seconds)},
                        {"cause", game::KillCauseName(k.cause)},
                        {"by", k.by},
                        {"mechanic", k.mechanic}});
    line["killList"] = list;
    // Types present at the start come first, so one that never acted still shows with empty
    // letters. A type that acted but was not there at the start is added with count 0.
    nlohmann::json mechanics = nlohmann::json::object();
    for (const auto& [type, count] : present_) mechanics[type] = {{"count", count}, {"acted", ""}};
    for (const auto& [type, letters] : record.acted) {
        if (!mechanics.contains(type)) mechanics[type] = {{"count", 0}, {"acted", ""}};
        mechanics[type]["acted"] = letters;
    }
    line["mechanics"] = mechanics;
    line["lost"] = {{"alive", record.lostAlive}, {"dead", record.lostDead}, {"objects", record.lostObjects}};
    // Append mode keeps the lines of earlier levels and runs; a file that cannot be opened is
    // caught by the test after the write.
    std::ofstream out(path_, std::ios::app);
    out << line.dump() << "\n";
    if (!out) engine::Log::Error("fistful: could not append to the level report '" + path_ + "'");
}

}  // namespace app
