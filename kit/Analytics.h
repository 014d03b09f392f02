#pragma once
// Analytics: the kit's first-in first-out event queue in front of the analytics service. Events wait
// until a sender exists and has finished initialising, then go out in order, the user property first.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace kit {

class AdjustWrapper;

enum class EventType { AppOpen = 0, LevelStart = 1, LevelEnd = 2, Custom = 3 };
enum class ParamType { LevelName = 0, Index = 1, Custom = 2 };
enum class ValueType { Int = 0, Float = 1, String = 2 };

/// Longest string value a parameter keeps, in characters (longer values are cut).
constexpr size_t kMaxParamStringLength = 99;

/// One typed event parameter.
struct Param {
    ParamType type = ParamType::Custom;
    ValueType valueType = ValueType::Int;
    std::string customName;
    int64_t intValue = 0;
    double floatValue = 0;
    std::string stringValue;

    Param(ParamType type, int64_t value);
    Param(ParamType type, int value) : Param(type, static_cast<int64_t>(value)) {}
    Param(ParamType type, double value);
    /// A null `value` is kept as ""; values are cut to kMaxParamStringLength characters.
    Param(ParamType type, const char* value);
    Param(ParamType type, std::string_view value);
    Param(std::string customName, int64_t value);
    Param(std::string customName, int value) : Param(std::move(customName), static_cast<int64_t>(value)) {}
    Param(std::string customName, double value);
    Param(std::string customName, const char* value);
    Param(std::string customName, std::string_view value);
    Param(std::string customName, const std::string& value)
        : Param(std::move(customName), std::string_view(value)) {}
};

struct Event {
    EventType type = EventType::Custom;
    /// Only for Custom events.
    std::string customName;
    std::vector<Param> parameters;

    Event(EventType type, std::vector<Param> parameters = {});
    Event(std::string customName, std::vector<Param> parameters = {});
};

struct UserProperty {
    std::vector<std::pair<std::string, std::string>> pairs;
};

/// The analytics service's sender. Initializing/Ready are polled on the main thread each frame.
class IFirebaseWrapper {
  public:
    virtual ~IFirebaseWrapper() = default;
    virtual bool Initializing() = 0;
    virtual bool Ready() = 0;
    virtual void SendEvent(const Event& event) = 0;
    virtual void SendUserProperty(const UserProperty& property) = 0;
};

class Analytics {
  public:
    /// An empty queue; `adjust` receives the revenue records (may be null).
    explicit Analytics(engine::Ref<AdjustWrapper> adjust);

    void SetFirebase(std::shared_ptr<IFirebaseWrapper> firebase);
    /// Queues "vq_first_open" (when `firstOpen`) and "vq_session_start", each with "version".
    void Initialize(bool firstOpen);

    void AddEvent(EventType type, std::vector<Param> parameters = {});
    void AddEvent(std::string customEventName, std::vector<Param> parameters = {});
    /// "vq_error" with "arg" = message.
    void AddErrorEvent(std::string_view message);
    /// "vq_revenue" (placement, revenue), then the attribution revenue record.
    void AddRevenueEvent(std::string_view userPlacement, double revenue, const std::string& networkName,
                         const std::string& adUnitId, const std::string& maxPlacement);
    /// The user property pairs, sent once per run.
    void SetUserProperty(std::vector<std::pair<std::string, std::string>> pairs);
    /// Sends what is queued; called every frame.
    void ManualUpdate() { TrySend(); }

    size_t QueuedCount() const { return eventQueue_.size(); }
    const std::deque<Event>& Queue() const { return eventQueue_; }

  private:
    void TrySend();

    std::deque<Event> eventQueue_;
    std::optional<UserProperty> userProperty_;
    bool userPropertySent_ = false;
    bool sending_ = false;
    engine::Ref<AdjustWrapper> adjust_;
    std::shared_ptr<IFirebaseWrapper> firebase_;
};

}  // namespace kit
