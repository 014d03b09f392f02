/*
 * Queues typed events and drains them to the analytics sender, trying after each addition and on
 * each ManualUpdate. While there is no sender, or it is still initialising, the queue just grows.
 * Revenue takes two paths: an event through this queue, and a record handed at once to the
 * attribution wrapper.
 */
#include "kit/Analytics.h"

#include "engine/core/App.h"
#include "kit/AdjustWrapper.h"

namespace kit {
namespace {

// Cuts to kMaxParamStringLength characters, counting UTF-8 sequences as one, so a cut never splits a
// character.
std::string CutParamString(std::string_view value) {
    // Counts lead bytes only and cuts at the one that would start character 100. With two-byte
    // characters, 99 of them fill 198 bytes and are kept whole; a hundredth makes the cut fall at
    // byte 198.
    size_t characters = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;  // continuation byte
        if (characters == kMaxParamStringLength) return std::string(value.substr(0, i));
        ++characters;
    }
    return std::string(value);
}

}  // namespace

Param::Param(ParamType type, int64_t value) : type(type), valueType(ValueType::Int), intValue(value) {}
Param::Param(ParamType type, double value) : type(type), valueType(ValueType::Float), floatValue(value) {}
// A string_view must not be built from a null pointer, so null is swapped for an empty view first.
Param::Param(ParamType type, const char* value)
    : Param(type, value ? std::string_view(value) : std::string_view()) {}
Param::Param(ParamType type, std::string_view value)
    : type(type), valueType(ValueType::String), stringValue(CutParamString(value)) {}
// A delegating constructor can't initialise members as well, so the name is assigned in the body;
// `this->` is needed because the parameter hides the field.
Param::Param(std::string customName, int64_t value) : Param(ParamType::Custom, value) {
    this->customName = std::move(customName);
}
Param::Param(std::string customName, double value) : Param(ParamType::Custom, value) {
    this->customName = std::move(customName);
}
Param::Param(std::string customName, const char* value) : Param(ParamType::Custom, value) {
    this->customName = std::move(customName);
}
Param::Param(std::string customName, std::string_view value) : Param(ParamType::Custom, value) {
    this->customName = std::move(customName);
}

Event::Event(EventType type, std::vector<Param> parameters) : type(type), parameters(std::move(parameters)) {}
Event::Event(std::string customName, std::vector<Param> parameters)
    : type(EventType::Custom), customName(std::move(customName)), parameters(std::move(parameters)) {}

Analytics::Analytics(engine::Ref<AdjustWrapper> adjust) : adjust_(std::move(adjust)) {}

void Analytics::SetFirebase(std::shared_ptr<IFirebaseWrapper> firebase) { firebase_ = std::move(firebase); }

void Analytics::Initialize(bool firstOpen) {
    Param version("version", std::string_view(engine::App::Version()));
    // Queued ahead of the session start, so a first run reports its opening first.
    if (firstOpen) AddEvent("vq_first_open", {version});
    AddEvent("vq_session_start", {version});
}

void Analytics::AddEvent(EventType type, std::vector<Param> parameters) {
    eventQueue_.emplace_back(type, std::move(parameters));
    TrySend();
}

void Analytics::AddEvent(std::string customEventName, std::vector<Param> parameters) {
    eventQueue_.emplace_back(std::move(customEventName), std::move(parameters));
    TrySend();
}

void Analytics::AddErrorEvent(std::string_view message) { AddEvent("vq_error", {Param("arg", message)}); }

void Analytics::AddRevenueEvent(std::string_view userPlacement, double revenue,
                                const std::string& networkName, const std::string& adUnitId,
                                const std::string& maxPlacement) {
    AddEvent("vq_revenue", {Param("placement", userPlacement), Param("revenue", revenue)});
    // Does not wait for the analytics sender, so attribution gets the revenue even if the queued
    // event is later discarded. It carries `maxPlacement`, while the event carries
    // `userPlacement`.
    if (adjust_) adjust_->SendMaxRevenueEvent(revenue, networkName, adUnitId, maxPlacement);
}

void Analytics::SetUserProperty(std::vector<std::pair<std::string, std::string>> pairs) {
    // A second call before the send replaces the earlier pairs; after it, the new pairs are stored
    // but not sent.
    userProperty_ = UserProperty{std::move(pairs)};
    TrySend();
}

void Analytics::TrySend() {
    // Events a send causes (log subscribers) join the running drain instead of recursing.
    if (sending_ || !firebase_ || firebase_->Initializing()) return;
    sending_ = true;
    // Read once, so one drain either sends everything or discards everything.
    bool ready = firebase_->Ready();
    if (userProperty_ && !userPropertySent_) {
        if (ready) firebase_->SendUserProperty(*userProperty_);
        // Marked even when the sender is not ready, so the property is dropped like the events and
        // not retried.
        userPropertySent_ = true;
    }
    // A sender that never became ready consumes the queue: those events are discarded.
    while (!eventQueue_.empty()) {
        // Taken off the queue before sending, so an event added during the send lands behind the
        // remaining ones and this loop still reaches it.
        Event event = std::move(eventQueue_.front());
        eventQueue_.pop_front();
        if (ready) firebase_->SendEvent(event);
    }
    sending_ = false;
}

}  // namespace kit
