#pragma once
// The interstitial shown after a verified order: at most once every three minutes on the device
// clock, across restarts, and only when one has loaded. The time of the last one is kept under
// "InterstitialShowTime" in ISO 8601; an older text in the device's regional form is still read.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "platform/Ads.h"

namespace pcw {

class InterstitialAdsModule : public std::enable_shared_from_this<InterstitialAdsModule> {
public:
    explicit InterstitialAdsModule(std::string adUnitId) : rewardedAdId(std::move(adUnitId)) {}

    // The service's interstitial of the last load.
    std::shared_ptr<platform::Ad> interstitialAd;
    // Despite its name, the ad unit id of the interstitial.
    std::string rewardedAdId;

    void LoadAd();
    void Show();
    bool IsLoaded() const { return interstitialAd && interstitialAd->IsLoaded(); }

private:
    std::vector<std::shared_ptr<platform::Ad>> shown_; // kept until they close
};

class InterstitialAdsController : public engine::Behaviour {
public:
    using TimePoint = engine::DeviceClock::TimePoint;

    // Build setting.
    static constexpr const char* kInterstitialAdUnitId = "pcw-interstitial-main";
    static constexpr const char* kShowTimeKey = "InterstitialShowTime";
    static constexpr std::chrono::seconds InterstitialInterval{3 * 60};

    // The one slot, made on first use (again when the ads service was replaced).
    static std::vector<std::shared_ptr<InterstitialAdsModule>>& modulesList();

    // Shows an interstitial if three minutes have passed since the last one and one is loaded;
    // only then is the time stored.
    static void Show();

    // Loads the slot.
    void Start() override;

    // The stored form: local time with its offset, to the whole second.
    static std::string FormatShowTime(TimePoint t);
    // ISO 8601, else the culture's short date and long time (taken as local time); none when
    // neither reads.
    static std::optional<TimePoint> ParseShowTime(std::string_view text, const engine::Culture& culture);
};

} // namespace pcw
