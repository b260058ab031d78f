/*
 * Supplies an engine's ads service and two kinds of ads behind one interface: a built-in countdown
 * panel and one that plays chosen outcomes. A service makes an ad, the ad loads, and Show consumes
 * it; results come back as events, mostly posted through Ad::Later so that a caller is not
 * re-entered from its own call. EmbeddedAd::Show builds the panel and SponsoredBreakPanel then
 * reports the end, while ScriptedAd takes outcomes from its owner's queues. Ads keeps the service
 * in a host system owned by the engine.
 */
#include "platform/Ads.h"

#include <atomic>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIBuilder.h"

namespace platform {
namespace {

std::atomic<std::uint64_t> nextServiceSerial{1};

// Holds the engine's ads service, so it goes away with the engine.
class AdsHost final : public engine::EngineSystem {
public:
    std::unique_ptr<AdsService> service;
};

AdsHost& HostOf(engine::Engine& engine) {
    if (auto* host = engine.GetSystem<AdsHost>()) return *host;
    return *engine.AddSystem(std::make_unique<AdsHost>());
}

// Runs fn on the game thread in a coming frame (at once when no engine runs).
void OnGameThread(std::function<void()> fn) {
    if (engine::Engine::HasCurrent())
        engine::Engine::Current().Post(std::move(fn));
    else
        fn();
}

// Fills the first {0} alone: Reward in {0} s with 5 gives Reward in 5 s. A pattern without it is
// returned unchanged.
std::string WithSeconds(const std::string& pattern, int seconds) {
    std::string out = pattern;
    const auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(seconds));
    return out;
}

// ---------------------------------------------------------------- embedded sponsored break

class EmbeddedAd;

class SponsoredBreakPanel final : public engine::Behaviour {
public:
    // Weak, so the panel does not keep an ad alive; if its holders drop it, the break still runs
    // but reports to nobody.
    std::weak_ptr<EmbeddedAd> ad;
    bool rewarded = false;
    float remaining = 0;
    std::string countdownPattern;
    engine::Ref<engine::Text> countdown;

    void Update() override;
    void OnDestroy() override;
    // The countdown ran out (earned) or the player closed the panel.
    void Finish(bool earned);
    void ShowRemaining();

private:
    // Shared by Finish and OnDestroy, so the end is reported at most once, whichever comes first.
    bool reported_ = false;
};

class EmbeddedAd final : public Ad {
public:
    EmbeddedAd(AdFormat format, std::string unitId, std::shared_ptr<const EmbeddedAdsService::Texts> texts,
               float seconds)
        : Ad(format, std::move(unitId)), texts_(std::move(texts)), seconds_(seconds) {}

    void Load() override {
        // The flag is not reset, so one object loads once; another break needs a new ad.
        if (loadStarted_) return;
        loadStarted_ = true;
        // One frame later, like a real load.
        Later([](Ad& self) {
            auto& me = static_cast<EmbeddedAd&>(self);
            me.loaded_ = true;
            me.onLoaded.Invoke();
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override;

private:
    // Shared with the service, so the texts outlive it if the service is replaced while this ad is
    // held.
    std::shared_ptr<const EmbeddedAdsService::Texts> texts_;
    float seconds_;
    bool loadStarted_ = false;
    bool loaded_ = false;
};

void EmbeddedAd::Show() {
    if (!loaded_) {
        engine::Log::Write("[ADS] Show of an ad that is not loaded: " + engine::Excerpt(unitId(), 60));
        Later([](Ad& self) { self.onFailedToShow.Invoke("the ad is not loaded"); });
        return;
    }
    loaded_ = false; // one show per ad object
    const bool rewarded = format() == AdFormat::Rewarded;
    const EmbeddedAdsService::Texts& texts = *texts_;

    engine::Canvas* canvas = engine::CreateCanvas(EmbeddedAdsService::kPanelName);
    canvas->sortingOrder = 1000; // over every panel of the game
    engine::GameObject* root = canvas->gameObject();
    root->AddComponent<engine::Modal>();

    engine::GameObject* shade = engine::CreateUIObject("Shade", root);
    engine::RectTransform::Of(shade)->Stretch();
    engine::AddImage(shade, engine::ui_style::kShade);

    engine::GameObject* card = engine::CreateUIObject("Card", root);
    engine::RectTransform::Of(card)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 560});
    engine::AddImage(card, engine::ui_style::kPanel)->cornerRadius = 18;

    engine::Text* title = engine::CreateText(card, "Title", texts.title, 46);
    title->bold = true;
    engine::RectTransform::Of(title->gameObject())->Place({0.5f, 1}, {0.5f, 1}, {0, -40}, {880, 70});

    engine::Text* body = engine::CreateText(card, "Body", texts.body, 32);
    engine::RectTransform::Of(body->gameObject())->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {860, 180});

    engine::Text* count = engine::CreateText(card, "Countdown", "", 30, engine::TextAnchor::MiddleCenter,
                                             engine::ui_style::kMuted);
    engine::RectTransform::Of(count->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 150}, {860, 50});

    engine::Button* close = engine::CreateButton(card, "CloseButton", texts.close);
    engine::RectTransform::Of(close->gameObject())->Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {320, 84});

    auto* panel = root->AddComponent<SponsoredBreakPanel>();
    // shared_from_this needs the ad to be held by a shared_ptr, which CreateAd ensures.
    panel->ad = std::static_pointer_cast<EmbeddedAd>(shared_from_this());
    panel->rewarded = rewarded;
    // A zero or negative length ends the break on the first Update.
    panel->remaining = seconds_ > 0 ? seconds_ : 0;
    panel->countdownPattern = rewarded ? texts.rewardCountdown : texts.countdown;
    panel->countdown = engine::Ref<engine::Text>(count);
    panel->ShowRemaining();
    close->onClick.AddListener(panel, [panel] { panel->Finish(false); });
    Later([](Ad& self) { self.onOpening.Invoke(); });
}

void SponsoredBreakPanel::ShowRemaining() {
    // Rounded up, so 2.1 seconds left reads 3 and 0 appears when the time is over.
    if (engine::Text* t = countdown.get())
        t->text = WithSeconds(countdownPattern, static_cast<int>(std::ceil(remaining > 0 ? remaining : 0)));
}

void SponsoredBreakPanel::Update() {
    if (reported_) return;
    // Unscaled time, so a slowed or paused game clock does not hold the countdown.
    remaining -= static_cast<float>(engine::Engine::Current().time().unscaledDeltaTime);
    ShowRemaining();
    if (remaining <= 0) Finish(true);
}

void SponsoredBreakPanel::Finish(bool earned) {
    if (reported_) return;
    // Set before Destroy, so the OnDestroy that follows does not report a second close.
    reported_ = true;
    if (auto a = ad.lock()) {
        // An interstitial also ends with earned true when its countdown runs out, hence the second
        // test. The reward goes out before the close, so a listener for the close already knows
        // whether it was earned.
        if (earned && rewarded) a->onRewardEarned.Invoke();
        a->onClosed.Invoke();
    }
    engine::Destroy(gameObject());
}

void SponsoredBreakPanel::OnDestroy() {
    if (reported_) return;
    reported_ = true;
    // Taken away from outside (a scene switch): the ad was closed. Told in a coming frame, not
    // from inside the teardown.
    std::weak_ptr<EmbeddedAd> weak = ad;
    // The lambda takes a weak copy and not this, as the panel is being torn down and may be gone
    // when it runs.
    OnGameThread([weak] {
        if (auto a = weak.lock()) a->onClosed.Invoke();
    });
}

} // namespace

// ---------------------------------------------------------------- Ad, AdsService

void Ad::Later(std::function<void(Ad&)> fn) {
    // Holds the ad weakly: one dropped before the frame comes gets no event. An ad not owned by a
    // shared_ptr would give an empty reference here, and fn would not run.
    std::weak_ptr<Ad> weak = weak_from_this();
    OnGameThread([weak, fn = std::move(fn)] {
        if (auto self = weak.lock()) fn(*self);
    });
}

AdsService::AdsService() : serial_(nextServiceSerial++) {}

void AdsService::Initialize(const std::string&, std::function<void()> onInitialized) {
    // Set at once, so the flag is already true before the callback runs.
    initialized_ = true;
    // Like a real service, it answers in a coming frame, never inside the call.
    if (onInitialized) OnGameThread(std::move(onInitialized));
}

void EmbeddedAdsService::Initialize(const std::string& adAccountId, std::function<void()> onInitialized) {
    engine::Log::Write("[ADS CONTROLLER] Initialize(" + engine::Excerpt(adAccountId, 64) + ")");
    AdsService::Initialize(adAccountId, std::move(onInitialized));
}

// The length is fixed when the ad is made; a later change to the seconds reaches new ads, while
// the shared texts are read at show time.
std::shared_ptr<Ad> EmbeddedAdsService::CreateAd(AdFormat format, const std::string& unitId) {
    return std::make_shared<EmbeddedAd>(format, unitId, texts_,
                                        format == AdFormat::Rewarded ? rewardedSeconds : interstitialSeconds);
}

// ---------------------------------------------------------------- scripted

ScriptedAds::~ScriptedAds() {
    // Ads can outlive the service in other hands; without an owner Load does nothing and a loaded
    // ad ignores Show.
    for (auto& ad : ads)
        ad->owner_ = nullptr;
}

// The list keeps a share of each ad, so posted events still arrive when the caller drops its own.
std::shared_ptr<Ad> ScriptedAds::CreateAd(AdFormat format, const std::string& unitId) {
    auto ad = std::make_shared<ScriptedAd>(*this, format, unitId);
    ads.push_back(ad);
    return ad;
}

std::vector<std::shared_ptr<ScriptedAd>> ScriptedAds::AdsOf(AdFormat format) const {
    std::vector<std::shared_ptr<ScriptedAd>> out;
    for (const auto& ad : ads)
        if (ad->format() == format) out.push_back(ad);
    return out;
}

ScriptedAds::LoadOutcome ScriptedAds::NextLoad() {
    if (loadScript.empty()) return loadOutcome;
    LoadOutcome o = loadScript.front();
    loadScript.pop_front();
    return o;
}

ScriptedAds::ShowOutcome ScriptedAds::NextShow() {
    if (showScript.empty()) return showOutcome;
    ShowOutcome o = showScript.front();
    showScript.pop_front();
    return o;
}

void ScriptedAd::Load() {
    if (loadStarted_ || !owner_) return;
    loadStarted_ = true;
    ++owner_->loads;
    switch (owner_->NextLoad()) {
    case ScriptedAds::LoadOutcome::Loaded:
        Later([](Ad& self) { static_cast<ScriptedAd&>(self).FireLoaded(); });
        break;
    case ScriptedAds::LoadOutcome::Fail:
        Later([](Ad& self) { static_cast<ScriptedAd&>(self).FireFailedToLoad(); });
        break;
    // The load stays open: no event comes unless one is fired by hand, and a second Load is
    // ignored.
    case ScriptedAds::LoadOutcome::Silence:
        break;
    }
}

void ScriptedAd::Show() {
    if (!loaded_) {
        engine::Log::Write("[ADS] Show of an ad that is not loaded: " + engine::Excerpt(unitId(), 60));
        Later([](Ad& self) { static_cast<ScriptedAd&>(self).FireFailedToShow("the ad is not loaded"); });
        return;
    }
    if (!owner_) return;
    ++shown_;
    ++owner_->shows;
    // When the ad may still count as loaded, FireClosed or FireFailedToShow clears the flag later;
    // after a silent show it stays set until one of them is fired by hand.
    if (!owner_->loadedAfterShow) loaded_ = false;
    switch (owner_->NextShow()) {
    case ScriptedAds::ShowOutcome::Completed:
        // One posted callback fires the whole sequence, so the events arrive in the same frame and
        // in this order.
        Later([](Ad& self) {
            auto& me = static_cast<ScriptedAd&>(self);
            me.FireOpening();
            if (me.format() == AdFormat::Rewarded) me.FireReward();
            me.FireClosed();
        });
        break;
    case ScriptedAds::ShowOutcome::Canceled:
        Later([](Ad& self) {
            auto& me = static_cast<ScriptedAd&>(self);
            me.FireOpening();
            me.FireClosed();
        });
        break;
    case ScriptedAds::ShowOutcome::FailToShow:
        // A failed show uses the ad up at once, even with loadedAfterShow on.
        loaded_ = false;
        Later([](Ad& self) { static_cast<ScriptedAd&>(self).FireFailedToShow("scripted failure to show"); });
        break;
    case ScriptedAds::ShowOutcome::Silence:
        break;
    }
}

void ScriptedAd::FireLoaded() {
    // Set before the event, so a listener can call Show straight away.
    loaded_ = true;
    onLoaded.Invoke();
}

void ScriptedAd::FireFailedToLoad(const std::string& error) {
    loaded_ = false;
    onFailedToLoad.Invoke(error);
}

void ScriptedAd::FireOpening() {
    onOpening.Invoke();
}

void ScriptedAd::FireFailedToShow(const std::string& error) {
    loaded_ = false;
    onFailedToShow.Invoke(error);
}

void ScriptedAd::FireReward() {
    onRewardEarned.Invoke();
}

void ScriptedAd::FireClosed() {
    loaded_ = false;
    onClosed.Invoke();
}

// ---------------------------------------------------------------- access

AdsService& Ads::Of(engine::Engine& engine) {
    AdsHost& host = HostOf(engine);
    if (!host.service) host.service = std::make_unique<EmbeddedAdsService>();
    return *host.service;
}

AdsService& Ads::Current() {
    return Of(engine::Engine::Current());
}

AdsService& Ads::Set(engine::Engine& engine, std::unique_ptr<AdsService> service) {
    AdsHost& host = HostOf(engine);
    host.service = std::move(service);
    // Passing null restores the embedded default, so the host holds a service when this returns.
    if (!host.service) host.service = std::make_unique<EmbeddedAdsService>();
    return *host.service;
}

} // namespace platform
