/*
 * Keeps one ad slot per game session and decides when its ad may appear. Start loads the slot; a
 * later Show compares the stored time with the device clock and, once the interval has passed,
 * shows the first loaded slot and writes the new time. When a shown ad closes, its listener
 * requests the next one unless one is already loaded, so the slot refills without Show asking for
 * it.
 */
#include "shell/InterstitialAdsController.h"

#include <algorithm>

#include "core/DateTime.h"
#include "core/GameDateTime.h"
#include "core/GameSession.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "shell/AdsController.h"

namespace pcw {
namespace {

using TimePoint = InterstitialAdsController::TimePoint;

// serviceSerial is the serial of the ads service the modules were made for; modulesList compares
// it to notice a replaced service.
struct InterstitialState {
    std::uint64_t serviceSerial = 0;
    std::vector<std::shared_ptr<InterstitialAdsModule>> modules;
};

InterstitialState& State() {
    return GameSession::Current().Part<InterstitialState>();
}

std::int64_t SecondsOf(TimePoint t) {
    return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
}

TimePoint FromSeconds(std::int64_t s) {
    return TimePoint(std::chrono::seconds(s));
}

// The time of an older culture text (local wall time of this machine); none when it does not read.
std::optional<TimePoint> FromCultureText(std::string_view text, const engine::Culture& culture) {
    const auto d = GameDateTime::ParseCultureText(text, culture.shortDatePattern, culture.longTimePattern);
    if (!d) return std::nullopt;
    return TimePoint(std::chrono::milliseconds(d->ToUnixMilliseconds()));
}

} // namespace

// ---------------------------------------------------------------- the slot

void InterstitialAdsModule::LoadAd() {
    interstitialAd = platform::Ads::Current().CreateAd(platform::AdFormat::Interstitial, rewardedAdId);
    // Weak pointers, because the ad holds this listener: a strong one to the ad would keep it
    // alive for ever, and the module may be gone when the ad closes. weak_from_this needs a module
    // owned by a shared_ptr, as modulesList makes it.
    std::weak_ptr<InterstitialAdsModule> self = weak_from_this();
    std::weak_ptr<platform::Ad> weakAd = interstitialAd;
    interstitialAd->onClosed.AddListener([self, weakAd] {
        auto module = self.lock();
        if (!module) return;
        if (auto ad = weakAd.lock()) std::erase(module->shown_, ad);
        if (!module->IsLoaded()) module->LoadAd();
    });
    interstitialAd->Load();
}

void InterstitialAdsModule::Show() {
    if (!IsLoaded()) return;
    // LoadAd may replace interstitialAd while this ad is still open; the entry here keeps it alive
    // until it closes.
    shown_.push_back(interstitialAd);
    interstitialAd->Show();
}

// ---------------------------------------------------------------- controller

std::vector<std::shared_ptr<InterstitialAdsModule>>& InterstitialAdsController::modulesList() {
    InterstitialState& state = State();
    const std::uint64_t serial = platform::Ads::Current().serial();
    // Slots made for a replaced service are dropped. The new slot holds no ad until LoadAd runs on
    // it.
    if (state.modules.empty() || state.serviceSerial != serial) {
        state.serviceSerial = serial;
        state.modules.clear();
        state.modules.push_back(std::make_shared<InterstitialAdsModule>(kInterstitialAdUnitId));
    }
    return state.modules;
}

void InterstitialAdsController::Start() {
    AdsController::ApplyServiceTexts();
    for (auto& module : modulesList())
        module->LoadAd();
}

std::string InterstitialAdsController::FormatShowTime(TimePoint t) {
    return LocalTimeOf(DateTime::FromUnixMilliseconds(SecondsOf(t) * 1000)).ToIso8601();
}

std::optional<TimePoint> InterstitialAdsController::ParseShowTime(std::string_view text,
                                                                  const engine::Culture& culture) {
    if (auto iso = DateTime::ParseIso8601(text))
        return TimePoint(std::chrono::milliseconds(iso->ToUnixMilliseconds()));
    if (auto old = FromCultureText(text, culture)) return old;
    // The invariant form is the last try, skipped when it was the one just tried.
    if (!culture.IsInvariant())
        if (auto old = FromCultureText(text, engine::Culture::Invariant())) return old;
    return std::nullopt;
}

void InterstitialAdsController::Show() {
    AdsController::ApplyServiceTexts();
    engine::Engine& e = engine::Engine::Current();
    engine::KeyValueStore& store = e.store();
    const TimePoint now = e.deviceClock().Now();

    std::optional<TimePoint> last;
    if (store.HasKey(kShowTimeKey)) {
        const std::string stored = store.GetString(kShowTimeKey);
        last = ParseShowTime(stored, e.device().GetCulture());
        if (!last)
            engine::Log::Write("[ADS] The stored interstitial time \"" + engine::Excerpt(stored, 40) +
                               "\" does not read; counted as absent");
    }
    if (!last) {
        // An hour back, so the first interstitial is never held back.
        last = now - std::chrono::hours(1);
        store.SetString(kShowTimeKey, FormatShowTime(*last));
    }
    // Counted in whole seconds, as the time is stored.
    if (FromSeconds(SecondsOf(now)) - *last < InterstitialInterval) return;

    // With a last time of 12:00:00, a call at 12:02:59.900 counts 179 seconds and has returned
    // above; one at 12:03:00 counts 180 and gets here. When no slot is loaded, this loop leaves
    // the stored time alone, so the next call may try again at once.
    for (auto& module : modulesList())
        if (module->IsLoaded()) {
            module->Show();
            store.SetString(kShowTimeKey, FormatShowTime(now));
            return;
        }
}

} // namespace pcw
