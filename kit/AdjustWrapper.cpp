/*
 * Passes the kit's events, advertisement revenue and status checks on to the shared AttributionSdk
 * instance. ManualStart has to run first: it creates the keys that supply the event tokens, and
 * until then the level and engagement calls send nothing. Update then polls the service, and a
 * reported attribution comes back through OnAttributionChanged, which stores and logs it.
 */
#include "kit/AdjustWrapper.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

namespace kit {
namespace {

// Stream formatting keeps six significant digits and drops trailing zeros: 1.5 gives "1.5", where
// std::to_string would give "1.500000".
std::string FormatDouble(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

std::string AttributionInfo::ToString() const {
    std::string s = "[AttributeionInfo]\n";
    auto line = [&](const char* name, const std::string& value) {
        s += std::string("\t") + name + ": " + value + "\n";
    };
    line("AdId", AdId);
    line("Network", Network);
    line("AdGroup", AdGroup);
    line("Campaign", Campaign);
    line("Creative", Creative);
    line("ClickLabel", ClickLabel);
    line("TrackerName", TrackerName);
    line("TrackerToken", TrackerToken);
    line("CostType", CostType);
    // A missing cost prints as 0, so the text does not tell it apart from a cost of zero.
    line("CostAmount", FormatDouble(CostAmount.value_or(0)));
    line("CostCurrency", CostCurrency);
    line("FbInstallReferrer", FbInstallReferrer);
    return s;
}

void AdjustWrapper::ManualStart() {
    if (state_ != State::NotStarted) return;
    // Moves on before any other work, so a nested or later call returns at the check above.
    state_ = State::SdkInitializing;
    adKeys_ = AdKeys::Instantiate();

    AttributionConfig config;
    config.appToken = adKeys_->AdjustAppToken();
    config.production = true;
    config.costDataInAttribution = true;
    config.callbackObjectName = Object().Name();
    // The callback holds a Ref, not a bare `this`, because the service may call it after the
    // component is gone.
    engine::Ref<AdjustWrapper> self(this);
    config.onAttributionChanged = [self](const AttributionRecord& record) {
        if (self) self->OnAttributionChanged(record);
    };
    AttributionSdk::Instance().Start(config);
    SendEvent(adKeys_->AdjustSessionStartEventToken());
}

void AdjustWrapper::ManualUpdate() { ManualUpdate(engine::Time::DeltaTime()); }

void AdjustWrapper::ManualUpdate(float deltaTime) {
    time_ += deltaTime;
    if (time_ >= engagementEventInterval) {
        if (adKeys_) SendEvent(adKeys_->AdjustEngagementEventToken());
        // Subtracting keeps the remainder, so the period does not drift: with 30 seconds, 30.02
        // leaves 0.02. At most one event goes out per call. The time also runs before the start,
        // when there are no keys to send with.
        time_ -= engagementEventInterval;
    }
}

void AdjustWrapper::SendEvent(const std::string& token) {
    if (token.empty()) return;
    AttributionSdk::Instance().TrackEvent(token);
}

void AdjustWrapper::OnLevelStart() {
    if (adKeys_) SendEvent(adKeys_->AdjustLevelStartEventToken());
}

void AdjustWrapper::OnLevelEnd(bool justLooped) {
    if (!adKeys_) return;
    SendEvent(adKeys_->AdjustLevelEndEventToken());
    if (justLooped) SendEvent(adKeys_->AdjustLevelLoopEventToken());
}

void AdjustWrapper::OnLevelLoop() {
    if (adKeys_) SendEvent(adKeys_->AdjustLevelLoopEventToken());
}

void AdjustWrapper::SendMaxRevenueEvent(double revenue, const std::string& networkName,
                                        const std::string& adUnitId, const std::string& placement) {
    AdRevenueRecord record;
    record.source = "applovin_max_sdk";
    record.revenue = revenue;
    record.currency = "USD";
    record.adRevenueNetwork = networkName;
    record.adRevenueUnit = adUnitId;
    record.adRevenuePlacement = placement;
    AttributionSdk::Instance().TrackAdRevenue(record);
}

void AdjustWrapper::OnMaxSdkInitialized() { AttributionSdk::Instance().CheckForNewAttStatus(); }

void AdjustWrapper::CheckNewAttStatus() {
    AttributionSdk::Instance().CheckForNewAttStatus();
    engine::Log::Info("Adjust.checkForNewAttStatus() called.");
}

void AdjustWrapper::OnAttributionChanged(const AttributionRecord& a) {
    // Filled by position, and most fields are strings, so a swapped pair would still compile; keep
    // this order equal to the struct's.
    attribution_ = AttributionInfo{a.adid,     a.network,    a.adgroup,      a.campaign,
                                   a.creative, a.clickLabel, a.trackerName,  a.trackerToken,
                                   a.costType, a.costAmount, a.costCurrency, a.fbInstallReferrer};
    engine::Log::Info(attribution_->ToString());
}

void AdjustWrapper::Update() {
    // Uses unscaled time, unlike the engagement timer, so callbacks still arrive while game time
    // is paused.
    if (state_ != State::NotStarted) AttributionSdk::Instance().Poll(engine::Time::UnscaledDeltaTime());
}

}  // namespace kit
