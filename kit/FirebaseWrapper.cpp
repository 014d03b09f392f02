/*
 * Writes analytics events and user properties as JSON lines to analytics.jsonl, after a simulated
 * start-up check. The constructor starts a worker that sleeps, stores a preset status and raises a
 * flag; the owner polls Initializing, which publishes the result on the calling thread. The send
 * methods do not look at that result, so waiting for it is up to the caller. Failures in the check
 * or in sending are logged and not thrown on.
 */
#include "kit/FirebaseWrapper.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kit/JsonLines.h"

namespace kit {

namespace {
int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// The common head of every line. The ordered type keeps these three keys in front of whatever the
// caller adds.
nlohmann::ordered_json Line(const char* kind, int64_t session) {
    return {{"kind", kind}, {"time", NowMicros()}, {"session", session}};
}
}  // namespace

FirebaseWrapper::FirebaseWrapper(bool isDummy) : FirebaseWrapper(isDummy, CheckSettings{}) {}

// The construction time in microseconds doubles as the session id, so all lines from one wrapper
// share it. A dummy stops here: it has no worker, and Finish never runs for it.
FirebaseWrapper::FirebaseWrapper(bool isDummy, CheckSettings settings) : session_(NowMicros()) {
    if (isDummy) return;
    initializing_ = true;
    try {
        if (settings.throwOnStart) throw std::runtime_error("dependency check could not start");
        // The settings are captured by copy because the constructor's parameter is gone long
        // before the sleep ends.
        worker_ = std::thread([this, settings] {
            std::this_thread::sleep_for(std::chrono::duration<float>(settings.seconds));
            // The status must be written before the flag goes up: Finish reads the string once it
            // sees the flag, and the other order would let both threads touch it at once.
            status_ = settings.status;
            checkDone_ = true;
        });
    } catch (const std::exception& e) {
        engine::Log::Exception(e.what(), "kit::FirebaseWrapper::FirebaseWrapper");
        // With no worker to raise the flag, leaving this set would keep callers waiting for good.
        initializing_ = false;
    }
}

FirebaseWrapper::~FirebaseWrapper() {
    // The worker writes to members, so it has to end first, and destroying a joinable std::thread
    // would terminate the program. This can block for the rest of the sleep.
    if (worker_.joinable()) worker_.join();
}

// The worker only flips checkDone_; the result is published (and logged) on the main thread, so
// log subscribers never run on the worker.
bool FirebaseWrapper::Initializing() {
    // Finish clears initializing_, so the result is published once. Nothing happens until someone
    // polls.
    if (initializing_ && checkDone_) Finish();
    return initializing_;
}

void FirebaseWrapper::Finish() {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", engine::Time::RealtimeSinceStartup());
    engine::Log::Info(std::string("FirebaseApp.CheckAndFixDependenciesAsync End: time=") + time +
                      " Status=" + status_);
    if (status_ == "Available")
        ready_ = true;
    else
        engine::Log::Error("Firebase Dependencies error: " + status_);
    // Cleared for a bad status as well: the check is over, and only ready_ tells success from
    // failure.
    initializing_ = false;
}

std::string FirebaseWrapper::EventName(const Event& event) {
    switch (event.type) {
        case EventType::AppOpen:
            return "app_open";
        case EventType::LevelStart:
            return "level_start";
        case EventType::LevelEnd:
            return "level_end";
        case EventType::Custom:
            return event.customName;
    }
    // Reached only by a value outside the enum; the empty name makes SendEvent drop the event.
    return {};
}

std::string FirebaseWrapper::ParamName(const Param& param) {
    switch (param.type) {
        case ParamType::LevelName:
            return "level_name";
        case ParamType::Index:
            return "index";
        case ParamType::Custom:
            return param.customName;
    }
    return {};
}

void FirebaseWrapper::SendEvent(const Event& event) {
    try {
        std::string name = EventName(event);
        // A custom event without a name ends here and writes no line.
        if (name.empty()) return;
        nlohmann::ordered_json line = Line("event", session_);
        line["name"] = name;
        if (!event.parameters.empty()) {
            nlohmann::ordered_json params = nlohmann::ordered_json::object();
            for (const Param& p : event.parameters) {
                switch (p.valueType) {
                    case ValueType::Int:
                        // Parameters are keyed by name, so when two share one, the later value
                        // replaces the earlier.
                        params[ParamName(p)] = p.intValue;
                        break;
                    case ValueType::Float:
                        params[ParamName(p)] = p.floatValue;
                        break;
                    case ValueType::String:
                        params[ParamName(p)] = p.stringValue;
                        break;
                }
            }
            line["params"] = std::move(params);
        }
        AppendJsonLine("analytics.jsonl", line);
    } catch (const std::exception& e) {
        // An error, not an exception entry: a failing send must not queue another event.
        engine::Log::Error(std::string("FirebaseWrapper.SendEvent: ") + e.what());
    }
}

void FirebaseWrapper::SendUserProperty(const UserProperty& property) {
    try {
        // Each pair becomes its own line. The try encloses the whole loop, so an exception skips
        // the remaining pairs while lines already appended stay.
        for (auto& [key, value] : property.pairs) {
            nlohmann::ordered_json line = Line("user_property", session_);
            line["key"] = key;
            line["value"] = value;
            AppendJsonLine("analytics.jsonl", line);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("FirebaseWrapper.SendUserProperty: ") + e.what());
    }
}

}  // namespace kit
