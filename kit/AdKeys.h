#pragma once
// AdKeys: advertisement unit ids and attribution tokens. The plain class has none, which switches
// every advertisement and attribution function off; the game registers its subclass (for example
// AdKeysPrototype) and Instantiate() creates the first one registered.

#include <functional>
#include <memory>
#include <string>

namespace kit {

class AdKeys {
  public:
    virtual ~AdKeys() = default;
    virtual std::string MaxInterstitialAdUnitId() const { return {}; }
    virtual std::string MaxRewardedAdUnitId() const { return {}; }
    virtual std::string MaxBannerAdUnitId() const { return {}; }
    virtual std::string AdjustAppToken() const { return {}; }
    virtual std::string AdjustEngagementEventToken() const { return {}; }
    virtual std::string AdjustLevelEndEventToken() const { return {}; }
    virtual std::string AdjustLevelLoopEventToken() const { return {}; }
    virtual std::string AdjustLevelStartEventToken() const { return {}; }
    virtual std::string AdjustSessionStartEventToken() const { return {}; }

    /// An instance of the first registered subclass; a plain AdKeys, with an error logged, when none is.
    static std::unique_ptr<AdKeys> Instantiate();

    /// Registers a subclass under `name` (once at start-up; a repeated name replaces its factory).
    static void RegisterSubclass(std::string name, std::function<std::unique_ptr<AdKeys>()> create);
    template <class T>
    static void Register(std::string name) {
        RegisterSubclass(std::move(name), [] { return std::unique_ptr<AdKeys>(std::make_unique<T>()); });
    }
    /// Forgets every registered subclass (tests).
    static void ClearRegistry();
};

}  // namespace kit
