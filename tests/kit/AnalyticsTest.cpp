/*
 * Checks how analytics events are queued, shortened, sent and written to disk. Analytics holds
 * events and one user property until a sender is attached and has finished initialising; then the
 * property goes first and the events follow in order, or all of it is dropped if the sender is not
 * ready. FirebaseWrapper is such a sender and writes JSON lines to a file, while RecordingSender
 * takes its place where only names and order matter. The last test covers the rotation that limits
 * how large such files grow, and it changes a global cap that has to be put back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "kit/Analytics.h"
#include "kit/FirebaseWrapper.h"
#include "kit/JsonLines.h"
#include "tests/kit/KitTestSupport.h"

namespace {

using kit::Analytics;
using kit::Event;
using kit::EventType;
using kit::Param;

/// Records what reaches the service, in order, as readable lines.
class RecordingSender : public kit::IFirebaseWrapper {
  public:
    // The two flags give the sender's states: initialising makes the queue wait, neither flag set
    // means that start-up failed, and ready alone lets events through. Tests switch them between
    // updates.
    bool initializing = false, ready = true;
    std::vector<std::string> sent;
    bool Initializing() override { return initializing; }
    bool Ready() override { return ready; }
    void SendEvent(const Event& e) override {
        std::string line = kit::FirebaseWrapper::EventName(e);
        // Only parameter names are recorded; the values are checked in the tests of Param and
        // FirebaseWrapper.
        for (auto& p : e.parameters) line += " " + kit::FirebaseWrapper::ParamName(p);
        sent.push_back(line);
    }
    void SendUserProperty(const kit::UserProperty& u) override {
        std::string line = "user";
        // All pairs of one call share a line here, whereas FirebaseWrapper writes a line for each
        // pair.
        for (auto& [k, v] : u.pairs) line += " " + k + "=" + v;
        sent.push_back(line);
    }
};

TEST(Analytics, QueueWaitsForALateSenderThenSendsInOrderUserPropertyFirst) {
    Analytics analytics(nullptr);
    analytics.AddEvent("vq_a", {Param("x", 1)});
    analytics.AddEvent(EventType::LevelStart, {Param("total_play_time", 2.0)});
    analytics.SetUserProperty({{"test_group_0", "Skin_on"}});
    analytics.ManualUpdate();
    // The user property is held apart from the events and is not part of this count.
    EXPECT_EQ(analytics.QueuedCount(), 2u);  // no sender yet

    auto sender = std::make_shared<RecordingSender>();
    sender->initializing = true;
    analytics.SetFirebase(sender);
    analytics.AddEvent("vq_b");
    analytics.ManualUpdate();
    EXPECT_TRUE(sender->sent.empty());  // still initialising
    // An event added while the sender is still initialising joins the two that wait.
    EXPECT_EQ(analytics.QueuedCount(), 3u);

    sender->initializing = false;
    analytics.ManualUpdate();
    EXPECT_EQ(sender->sent, (std::vector<std::string>{"user test_group_0=Skin_on", "vq_a x",
                                                      "level_start total_play_time", "vq_b"}));
    EXPECT_EQ(analytics.QueuedCount(), 0u);

    // The user property goes out once per run.
    analytics.SetUserProperty({{"test_group_0", "Skin_off"}});
    // Still the four lines from before: the second value is neither sent nor put in place of the
    // first.
    EXPECT_EQ(sender->sent.size(), 4u);
}

TEST(Analytics, SenderThatNeverBecameReadyDiscards) {
    Analytics analytics(nullptr);
    auto sender = std::make_shared<RecordingSender>();
    sender->ready = false;
    analytics.AddEvent("vq_lost");
    analytics.SetUserProperty({{"k", "v"}});
    analytics.SetFirebase(sender);
    analytics.ManualUpdate();
    EXPECT_TRUE(sender->sent.empty());
    // The queue is emptied although nothing was sent, so events do not pile up for a sender that
    // failed.
    EXPECT_EQ(analytics.QueuedCount(), 0u);
    sender->ready = true;  // the user property was consumed while not ready
    analytics.AddEvent("vq_later");
    // No update is needed here: with a ready sender and an empty queue, AddEvent sends at once.
    // The exact list also shows that neither the lost event nor the property comes back.
    EXPECT_EQ(sender->sent, std::vector<std::string>{"vq_later"});
}

TEST(Param, StringValuesAreCutTo99CharactersAndNullIsEmpty) {
    struct Case {
        std::string input;
        // Counted in bytes although the limit is in characters: 99 characters of two bytes each
        // are 198 bytes.
        size_t expectedBytes;
    };
    std::string multibyte;
    // 120 characters in 240 bytes. A limit applied to bytes would stop at 99, in the middle of the
    // fiftieth character.
    for (int i = 0; i < 120; ++i) multibyte += "\xC3\xA9";  // 'é', two bytes each
    const Case cases[] = {
        {std::string(120, 'a'), 99},
        {std::string(99, 'b'), 99},
        {std::string(5, 'c'), 5},
        {"", 0},
        {multibyte, 198},  // 99 characters, never half of one
    };
    for (const auto& c : cases) {
        Param p("arg", std::string_view(c.input));
        EXPECT_EQ(p.stringValue.size(), c.expectedBytes);
        // The cut keeps the beginning of the text unchanged and adds no mark at the end.
        EXPECT_EQ(p.stringValue, c.input.substr(0, c.expectedBytes));
        EXPECT_EQ(p.valueType, kit::ValueType::String);
        EXPECT_EQ(p.type, kit::ParamType::Custom);
    }
    // The cast chooses the constructor for C strings, which has to accept null.
    Param nullString("arg", static_cast<const char*>(nullptr));
    EXPECT_EQ(nullString.stringValue, "");
    Param level(kit::ParamType::LevelName, "Level_3");
    EXPECT_EQ(kit::FirebaseWrapper::ParamName(level), "level_name");
    Param i("n", 5);
    EXPECT_EQ(i.valueType, kit::ValueType::Int);
    Param f("n", 0.5f);
    EXPECT_EQ(f.valueType, kit::ValueType::Float);
}

TEST(Analytics, InitializeQueuesFirstOpenOnlyOnAFirstStart) {
    engine::App::SetVersion("1.2.3");
    for (bool firstOpen : {true, false}) {
        Analytics analytics(nullptr);
        analytics.Initialize(firstOpen);
        std::vector<std::string> names;
        // No sender is attached, so the events stay in the queue and can be read there.
        for (auto& e : analytics.Queue()) {
            names.push_back(e.customName);
            // A fatal check, because the lines below read the first parameter.
            ASSERT_EQ(e.parameters.size(), 1u);
            EXPECT_EQ(e.parameters[0].customName, "version");
            EXPECT_EQ(e.parameters[0].stringValue, "1.2.3");
        }
        std::vector<std::string> expected = {"vq_session_start"};
        // Put at the front, as the first-open event has to be queued before the session start.
        if (firstOpen) expected.insert(expected.begin(), "vq_first_open");
        EXPECT_EQ(names, expected);
    }
}

TEST(FirebaseWrapper, WritesOneJsonLinePerEventAndUserProperty) {
    kit::test::TempDataDir dir;
    auto micros = [] {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    };
    // Taken before the wrapper is built, because the session id is compared with it as well as the
    // times.
    const int64_t before = micros();
    kit::FirebaseWrapper firebase(false, {0.0f, "Available", false});
    engine::LogCapture log;
    while (firebase.Initializing()) std::this_thread::yield();
    EXPECT_TRUE(firebase.Ready());
    EXPECT_TRUE(
        log.HasContaining(engine::LogType::Log, "FirebaseApp.CheckAndFixDependenciesAsync End: time="));
    EXPECT_TRUE(log.HasContaining(engine::LogType::Log, " Status=Available"));

    firebase.SendEvent(Event("vq_store_review"));
    firebase.SendEvent(
        Event(EventType::LevelEnd, {Param("level_time", 1.5), Param("n", 3), Param("s", "x")}));
    firebase.SendEvent(Event(""));  // no name: not sent
    // One call with two pairs gives two lines, and the pair with an empty value is written too.
    firebase.SendUserProperty({{{"test_group_0", "A_1"}, {"test_group_1", ""}}});
    const int64_t after = micros();
    // Every line carries the moment it was sent (in order) and its run's id; the rest is the event.
    std::vector<std::string> rest;
    int64_t last = before;
    std::optional<int64_t> session;
    for (const std::string& line : dir.Lines("analytics.jsonl")) {
        // The ordered type keeps keys as they stand in the file, so the comparison below also
        // checks their order.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(line);
        int64_t time = j.at("time").get<int64_t>();
        // Equal times are allowed, since two lines can be written within the same microsecond.
        EXPECT_GE(time, last) << line;
        EXPECT_LE(time, after) << line;
        last = time;
        if (!session) session = j.at("session").get<int64_t>();
        EXPECT_EQ(j.at("session").get<int64_t>(), *session) << "one run, one session id: " << line;
        EXPECT_GE(*session, before);
        // The time and the session differ from run to run, so they are removed before the rest is
        // compared as text.
        j.erase("time");
        j.erase("session");
        rest.push_back(j.dump());
    }
    EXPECT_EQ(rest, (std::vector<std::string>{
                        R"({"kind":"event","name":"vq_store_review"})",
                        R"({"kind":"event","name":"level_end","params":{"level_time":1.5,"n":3,"s":"x"}})",
                        R"({"kind":"user_property","key":"test_group_0","value":"A_1"})",
                        R"({"kind":"user_property","key":"test_group_1","value":""})"}));
}

TEST(FirebaseWrapper, FailedOrDummyCheckIsNeverReady) {
    {
        // The capture begins before the wrapper is built, so messages from its constructor are
        // caught too.
        engine::LogCapture log;
        kit::FirebaseWrapper failed(false, {0.0f, "UnavailableOther", false});
        while (failed.Initializing()) std::this_thread::yield();
        EXPECT_FALSE(failed.Ready());
        EXPECT_TRUE(log.Has(engine::LogType::Error, "Firebase Dependencies error: UnavailableOther"));
    }
    {
        engine::LogCapture log;
        // The last argument makes the check throw. The exception is logged once and initialising
        // is over at once, so there is no loop to wait for it.
        kit::FirebaseWrapper broken(false, {0.0f, "Available", true});
        EXPECT_FALSE(broken.Initializing());
        EXPECT_FALSE(broken.Ready());
        EXPECT_EQ(log.Count(engine::LogType::Exception), 1);
    }
    kit::FirebaseWrapper dummy(true);
    EXPECT_FALSE(dummy.Initializing());
    EXPECT_FALSE(dummy.Ready());
}

}  // namespace

// A long-lived install sends events for months: the record is rotated at its cap, never dropped whole,
// and every line stays whole and in order across the files.
TEST(JsonLines, RotatesAtTheCapKeepingTheNewestFilesInOrder) {
    kit::test::TempDataDir dir;
    // The setter returns the old cap, and the destructor puts it back even when an ASSERT leaves
    // the test early.
    struct CapGuard {
        uintmax_t old = kit::SetJsonLinesCap(100);
        ~CapGuard() { kit::SetJsonLinesCap(old); }
    } cap;
    // Each line is 12 bytes ({"n":NNNNN}\n), so 8 fit under 100 bytes.
    for (int n = 10000; n < 10040; ++n) kit::AppendJsonLine("traffic.jsonl", {{"n", n}});
    EXPECT_EQ(kit::RotatedJsonLinesName("traffic.jsonl", 2), "traffic.2.jsonl");
    std::vector<std::string> all;
    // The highest number is the oldest file, so counting down and reading the live file last gives
    // the lines in the order they were written.
    for (int k = kit::kJsonLinesKept; k >= 1; --k)
        for (auto& line : dir.Lines(kit::RotatedJsonLinesName("traffic.jsonl", k))) all.push_back(line);
    for (auto& line : dir.Lines("traffic.jsonl")) all.push_back(line);
    // 40 lines at 8 per file fill five files: a ninth line would make 108 bytes. Three rotated
    // files and the live one remain, so the oldest 8 lines are gone and the first one left is
    // 10008.
    ASSERT_EQ(all.size(), 32u) << "the three rotated files and the live one, 8 lines each";
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i], "{\"n\":" + std::to_string(10008 + i) + "}") << i;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "traffic.4.jsonl"));
    for (auto& entry : std::filesystem::directory_iterator(dir.path))
        EXPECT_LE(std::filesystem::file_size(entry.path()), 100u) << entry.path();
}
