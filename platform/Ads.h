#pragma once
// The video-ads service (rewarded and interstitial). The game's ad glue (shell/AdsController) talks
// to it; the hub only initialises it with the application's ad account at start:
//
//   platform::Ads::Current().Initialize(adAccountId, [] { ... });
//
// An ad object is made for an ad unit id, loads once with a default request and shows once; its
// events (loaded, failed to load, opening, failed to show, reward earned, closed) reach their
// listeners on the game thread.
// The embedded default shows an in-game sponsored break that the player may close early;
// ScriptedAds plays the outcomes a test chooses. Ads::Of(engine) is the engine's service.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UIEvent.h"

namespace engine {
class Engine;
}

namespace platform {

enum class AdFormat { Rewarded, Interstitial };

class Ad : public std::enable_shared_from_this<Ad> {
public:
    Ad(AdFormat format, std::string unitId) : format_(format), unitId_(std::move(unitId)) {}
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }

    engine::UIEvent<> onLoaded;
    engine::UIEvent<const std::string&> onFailedToLoad;
    engine::UIEvent<> onOpening;                        // the ad is on screen
    engine::UIEvent<const std::string&> onFailedToShow; // a show that did not happen, with the reason
    engine::UIEvent<> onRewardEarned;                   // rewarded ads only
    engine::UIEvent<> onClosed;

    // Starts loading with a default request. A second load of the same object is ignored.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded ad (opening, then its outcome); one that is not loaded is logged and reports
    // failed to show.
    virtual void Show() = 0;

protected:
    // Runs fn on the game thread in a coming frame's completion phase, while this ad lives.
    void Later(std::function<void(Ad&)> fn);

private:
    AdFormat format_;
    std::string unitId_;
};

class AdsService {
public:
    AdsService();
    virtual ~AdsService() = default;
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    // Connects the service to the ad account; onInitialized runs on the game thread once it is ready.
    virtual void Initialize(const std::string& adAccountId, std::function<void()> onInitialized = {});
    virtual bool IsInitialized() const { return initialized_; }

    virtual std::shared_ptr<Ad> CreateAd(AdFormat format, const std::string& unitId) = 0;

    // Different for every service made in this run, so holders of ads can tell a replaced one.
    std::uint64_t serial() const { return serial_; }

protected:
    bool initialized_ = false;

private:
    std::uint64_t serial_;
};

// The in-game sponsored break: a modal panel over every canvas with a countdown. A rewarded ad
// earns its reward when the countdown ends, then closes; closing it early only closes it. Its
// loads always fill: the house ads ship with the game.
class EmbeddedAdsService final : public AdsService {
public:
    // Texts of the panel; the game hands in its translations. "{0}" is the seconds left.
    struct Texts {
        std::string title = "Sponsored break";
        std::string body = "Thanks for supporting the workshop!";
        std::string rewardCountdown = "Reward in {0} s";
        std::string countdown = "{0} s";
        std::string close = "Close";
    };
    // Read by each ad when it shows, so a change reaches ads loaded before it.
    Texts& texts() { return *texts_; }
    float rewardedSeconds = 5;
    float interstitialSeconds = 3;

    void Initialize(const std::string& adAccountId, std::function<void()> onInitialized = {}) override;
    std::shared_ptr<Ad> CreateAd(AdFormat format, const std::string& unitId) override;

    // Name of the panel's root object while it is shown.
    static constexpr const char* kPanelName = "SponsoredBreak";

private:
    std::shared_ptr<Texts> texts_ = std::make_shared<Texts>();
};

class ScriptedAd;

// Plays scripted outcomes: each load takes the next entry of loadScript (else loadOutcome), each
// show the next of showScript (else showOutcome). Events arrive in the completion phase of the
// next frame. Tests may also fire events by hand on the ads in `ads`.
class ScriptedAds final : public AdsService {
public:
    enum class LoadOutcome { Loaded, Fail, Silence };
    // Completed: opening, the reward, then the close. Canceled: opening, then the close.
    // FailToShow: failed to show only (the ad is used up).
    enum class ShowOutcome { Completed, Canceled, FailToShow, Silence };

    LoadOutcome loadOutcome = LoadOutcome::Loaded;
    ShowOutcome showOutcome = ShowOutcome::Completed;
    std::deque<LoadOutcome> loadScript;
    std::deque<ShowOutcome> showScript;
    // Whether a shown ad still counts as loaded (some services keep saying so until it closes).
    bool loadedAfterShow = false;

    ScriptedAds() = default;
    ~ScriptedAds() override;

    std::vector<std::shared_ptr<ScriptedAd>> ads; // every ad made, in order
    int loads = 0;
    int shows = 0;

    std::shared_ptr<Ad> CreateAd(AdFormat format, const std::string& unitId) override;
    // The ads of one format, in order.
    std::vector<std::shared_ptr<ScriptedAd>> AdsOf(AdFormat format) const;

private:
    friend class ScriptedAd;
    LoadOutcome NextLoad();
    ShowOutcome NextShow();
};

class ScriptedAd final : public Ad {
public:
    ScriptedAd(ScriptedAds& owner, AdFormat format, std::string unitId)
        : Ad(format, std::move(unitId)), owner_(&owner) {}

    void Load() override;
    bool IsLoaded() const override { return loaded_; }
    void Show() override;

    bool loadStarted() const { return loadStarted_; }
    int timesShown() const { return shown_; }

    // Events by hand, at once.
    void FireLoaded();
    void FireFailedToLoad(const std::string& error = "no fill");
    void FireOpening();
    void FireFailedToShow(const std::string& error = "cannot show");
    void FireReward();
    void FireClosed();

private:
    friend class ScriptedAds;
    ScriptedAds* owner_; // null once the service is gone
    bool loadStarted_ = false;
    bool loaded_ = false;
    int shown_ = 0;
};

// The ads service of an engine: the embedded default until one is set.
class Ads {
public:
    static AdsService& Of(engine::Engine& engine);
    // Of the current engine.
    static AdsService& Current();
    // Replaces the service (tests, the app); the old one and its ads' events are dropped.
    static AdsService& Set(engine::Engine& engine, std::unique_ptr<AdsService> service);
    template <class T> static T& Install(engine::Engine& engine) {
        auto owned = std::make_unique<T>();
        T& raw = *owned;
        Set(engine, std::move(owned));
        return raw;
    }
};

} // namespace platform
