#pragma once
// AttributionSdk: the attribution service as the kit sees it, with a local stand-in that appends one
// JSON object per call to attribution.jsonl in the data directory and reports an organic attribution
// shortly after start.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {

/// The service's attribution record.
struct AttributionRecord {
    std::string adid, network, adgroup, campaign, creative, clickLabel, trackerName, trackerToken, costType;
    std::optional<double> costAmount;
    std::string costCurrency, fbInstallReferrer;
};

struct AttributionConfig {
    std::string appToken;
    bool production = true;
    bool costDataInAttribution = true;
    /// Name of the scene object through which callbacks are delivered.
    std::string callbackObjectName;
    std::function<void(const AttributionRecord&)> onAttributionChanged;
};

struct AdRevenueRecord {
    std::string source;
    double revenue = 0;
    std::string currency, adRevenueNetwork, adRevenueUnit, adRevenuePlacement;
};

class AttributionSdk {
  public:
    virtual ~AttributionSdk() = default;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
    virtual void TrackAdRevenue(const AdRevenueRecord& record) = 0;
    virtual void CheckForNewAttStatus() = 0;
    /// Delivers due callbacks on the main thread; `dt` unscaled seconds since the last call.
    virtual void Poll(float dt) = 0;

    /// The process-wide service (the local stand-in unless replaced).
    static AttributionSdk& Instance();
    /// Replaces the process-wide service (tests); null restores a fresh stand-in.
    static void SetInstance(std::shared_ptr<AttributionSdk> sdk);
};

/// The stand-in: writes attribution.jsonl and reports an organic install `reportDelay` seconds after
/// Start. The app token is never written out.
class LocalAttributionSdk : public AttributionSdk {
  public:
    explicit LocalAttributionSdk(float reportDelay = 1.0f) : reportDelay_(reportDelay) {}
    void Start(const AttributionConfig& config) override;
    void TrackEvent(const std::string& eventToken) override;
    void TrackAdRevenue(const AdRevenueRecord& record) override;
    void CheckForNewAttStatus() override;
    void Poll(float dt) override;

  private:
    AttributionConfig config_;
    bool started_ = false, reported_ = false;
    float reportDelay_;
    float sinceStart_ = 0;
};

}  // namespace kit
