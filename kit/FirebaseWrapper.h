#pragma once
// FirebaseWrapper: the analytics sender. The local stand-in checks its dependencies on a worker thread
// (two flags the main thread polls) and appends each event and user property as one JSON line to
// analytics.jsonl in the data directory, stamped with the time it was sent and the run ("session",
// microseconds since 1970 when the run's sender was made), as the service stamps every event.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "kit/Analytics.h"

namespace kit {

class FirebaseWrapper : public IFirebaseWrapper {
  public:
    /// How the stand-in's dependency check ends (tests use the others).
    struct CheckSettings {
        float seconds = 0.05f;
        std::string status = "Available";
        bool throwOnStart = false;
    };
    /// A dummy wrapper is never initialising and never ready: everything it drains is discarded.
    explicit FirebaseWrapper(bool isDummy);
    FirebaseWrapper(bool isDummy, CheckSettings settings);
    ~FirebaseWrapper() override;

    /// True until the dependency check has ended. The first call after it ended logs its result.
    bool Initializing() override;
    bool Ready() override { return ready_.load(); }
    void SendEvent(const Event& event) override;
    void SendUserProperty(const UserProperty& property) override;

    /// The service's event name ("app_open", "level_start", "level_end" or the custom name).
    static std::string EventName(const Event& event);
    /// The service's parameter name ("level_name", "index" or the custom name).
    static std::string ParamName(const Param& param);

  private:
    void Finish();
    int64_t session_;  // microseconds since 1970 when this run's wrapper was made
    std::atomic<bool> initializing_{false}, ready_{false}, checkDone_{false};
    std::string status_;  // written by the worker before checkDone_, read after
    std::thread worker_;
};

}  // namespace kit
