/*
 * Holds the process-wide attribution service and a local implementation that logs each call as a
 * JSON line. After Start, Poll adds up time and delivers one generated attribution through the
 * configured callback.
 */
#include "kit/AttributionSdk.h"

#include "engine/core/Random.h"
#include "kit/JsonLines.h"

namespace kit {
namespace {

// Returned by reference so that SetInstance can replace the pointer; being a function-local
// static, it is built on first use.
std::shared_ptr<AttributionSdk>& Slot() {
    static std::shared_ptr<AttributionSdk> sdk;
    return sdk;
}

void Write(nlohmann::ordered_json line) { AppendJsonLine("attribution.jsonl", line); }

}  // namespace

AttributionSdk& AttributionSdk::Instance() {
    if (!Slot()) Slot() = std::make_shared<LocalAttributionSdk>();
    return *Slot();
}

// Passing null empties the slot, and the next Instance call creates a new local service that has
// not been started.
void AttributionSdk::SetInstance(std::shared_ptr<AttributionSdk> sdk) { Slot() = std::move(sdk); }

void LocalAttributionSdk::Start(const AttributionConfig& config) {
    config_ = config;
    started_ = true;
    // Clearing the flag and the clock lets a repeated Start produce another report.
    reported_ = false;
    sinceStart_ = 0;
    Write({{"kind", "start"},
           {"environment", config.production ? "production" : "sandbox"},
           {"costData", config.costDataInAttribution},
           {"hasAppToken", !config.appToken.empty()},
           {"callbackObject", config.callbackObjectName}});
}

void LocalAttributionSdk::TrackEvent(const std::string& eventToken) {
    Write({{"kind", "event"}, {"token", eventToken}});
}

void LocalAttributionSdk::TrackAdRevenue(const AdRevenueRecord& r) {
    Write({{"kind", "ad_revenue"},
           {"source", r.source},
           {"revenue", r.revenue},
           {"currency", r.currency},
           {"network", r.adRevenueNetwork},
           {"adUnit", r.adRevenueUnit},
           {"placement", r.adRevenuePlacement}});
}

void LocalAttributionSdk::CheckForNewAttStatus() { Write({{"kind", "att_status_check"}}); }

void LocalAttributionSdk::Poll(float dt) {
    if (!started_ || reported_) return;
    sinceStart_ += dt;
    if (sinceStart_ < reportDelay_) return;
    // Set before the callback, so a Poll made from inside it returns at once.
    reported_ = true;
    AttributionRecord record;
    char id[33];
    static const char* hex = "0123456789abcdef";
    // The mask keeps the low four bits, an index from 0 to 15: 0x2B gives 11, which is 'b'.
    for (int i = 0; i < 32; ++i) id[i] = hex[engine::Random::Next() & 15];
    // Ends the 32 digits, as the assignment below reads a C string.
    id[32] = 0;
    record.adid = id;
    record.network = "Organic";
    record.trackerName = "Organic";
    record.trackerToken = "local0";
    Write({{"kind", "attribution"}, {"adid", record.adid}, {"network", record.network}});
    if (config_.onAttributionChanged) config_.onAttributionChanged(record);
}

}  // namespace kit
