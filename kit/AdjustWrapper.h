#pragma once
// AdjustWrapper: the kit's front of the attribution service: start with the app token, events by
// token, advertisement revenue, the latest attribution record and tracking-status checks.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "kit/AdKeys.h"
#include "kit/AttributionSdk.h"

namespace kit {

/// The attribution the service reported, in the service's field order.
struct AttributionInfo {
    std::string AdId, Network, AdGroup, Campaign, Creative, ClickLabel, TrackerName, TrackerToken, CostType;
    std::optional<double> CostAmount;
    std::string CostCurrency, FbInstallReferrer;

    /// "[AttributeionInfo]\n" then "\t<Field>: <value>\n" per field.
    std::string ToString() const;
};

class AdjustWrapper : public engine::Typed<AdjustWrapper, engine::Component> {
  public:
    enum class State { NotStarted = 0, SdkInitializing = 1, SdkInitialized = 2, Error = 3 };

    /// Period of the engagement event, seconds.
    float engagementEventInterval = 30;

    /// Starts the service once.
    void ManualStart();
    void EnsureStarted() {
        if (state_ == State::NotStarted) ManualStart();
    }
    /// Engagement timer; `deltaTime` scaled seconds of this frame (default: Time::DeltaTime()).
    void ManualUpdate();
    void ManualUpdate(float deltaTime);

    /// Tracks one event; an empty token does nothing.
    void SendEvent(const std::string& token);
    void OnLevelStart();
    void OnLevelEnd(bool justLooped);
    void OnLevelLoop();
    void SendMaxRevenueEvent(double revenue, const std::string& networkName, const std::string& adUnitId,
                             const std::string& placement);
    void OnMaxSdkInitialized();
    void CheckNewAttStatus();
    /// The service's attribution callback.
    void OnAttributionChanged(const AttributionRecord& attribution);

    State GetState() const { return state_; }
    /// The latest attribution, or null before the first report.
    const AttributionInfo* Attribution() const { return attribution_ ? &*attribution_ : nullptr; }
    /// Seconds accumulated towards the next engagement event.
    float EngagementTime() const { return time_; }
    const AdKeys* Keys() const { return adKeys_.get(); }

    /// Delivers the service's callbacks addressed to this object.
    void Update() override;

  private:
    State state_ = State::NotStarted;
    std::optional<AttributionInfo> attribution_;
    std::unique_ptr<AdKeys> adKeys_;
    float time_ = 0;
};

}  // namespace kit
