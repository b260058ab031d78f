/*
 * Rewarded ads are loaded ahead into slots, and their results are led back to the caller that
 * asked. A caller becomes an AdsRequest, which is kept as the pending one in session state and
 * handed to the first loaded slot, or to the last slot when none is ready. The slot ties the
 * request to one ad object through a Binding, and that ad's events reach Deliver through the
 * Handle methods. Canceled ends a request, whether it comes from a close, a failed load, the
 * time-out or a newer Show.
 */
#include "shell/AdsController.h"

#include <algorithm>

#include "core/GameSession.h"
#include "core/TimeUtility.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/LanguageTranslator.h"
#include "shell/LanguagesController.h"

namespace pcw {
namespace {

// Reached through the current GameSession rather than kept in a static. serviceSerial is the ads
// service the modules were made for; modulesList compares it to decide on a rebuild.
struct RewardedState {
    std::uint64_t serviceSerial = 0;
    std::vector<std::shared_ptr<AdsModule>> modules;
    std::shared_ptr<AdsRequest> pending; // the caller of the last Show
};

RewardedState& State() {
    return GameSession::Current().Part<RewardedState>();
}

} // namespace

// ---------------------------------------------------------------- AdsRequest

void AdsRequest::Deliver(AdsResultType result) {
    if (finished_) return;
    // Set before the callback runs, so a Show started from inside it finds this request finished
    // and does not cancel it again.
    if (result == AdsResultType::Canceled) finished_ = true;
    // owned_ tells a caller that never had an owner from one whose owner has died, as owner_ is
    // empty in both cases.
    if (owned_ && !owner_) {
        // The caller is gone: nothing to tell, nothing more to wait for.
        finished_ = true;
        callback_ = nullptr;
        return;
    }
    if (result == AdsResultType::Completed) {
        if (rewarded_) return; // one reward per ad
        rewarded_ = true;
    }
    // The copy keeps the running function alive: if it starts another ad on Completed, the
    // controller delivers Canceled to this same request, and that nested call clears callback_.
    AdsResultCallback callback = callback_; // it may start another ad
    if (finished_) callback_ = nullptr;
    if (callback) callback(result);
}

// ---------------------------------------------------------------- AdsModule

void AdsModule::Log(const std::string& ending) const {
    engine::Log::Write("[ " + rewardedAdId + " ] " + ending);
}

void AdsModule::Load(std::function<void()> onLoaded, std::shared_ptr<AdsRequest> request) {
    Log("Called LoadAd()");
    auto binding = std::make_shared<Binding>();
    binding->ad = platform::Ads::Current().CreateAd(platform::AdFormat::Rewarded, rewardedAdId);
    // A copy, because onLoaded is still needed for onAdLoaded below, where it is moved away.
    binding->onLoaded = onLoaded;
    binding->request = std::move(request);
    rewardedAd = binding->ad;
    // Replacing current_ lets the previous binding go unless live_ still holds it. Events of a
    // released binding are dropped, while a shown ad keeps reporting.
    current_ = binding;
    onAdLoaded = std::move(onLoaded);

    // Listeners hold weak pointers, since the binding owns the ad and strong ones would form a
    // cycle that is never freed. The locked copies keep module and binding alive while a handler
    // runs, even if it removes the binding from live_.
    std::weak_ptr<AdsModule> self = weak_from_this();
    std::weak_ptr<Binding> weak = binding;
    auto with = [self, weak](auto fn) {
        return [self, weak, fn](auto&&... args) {
            auto module = self.lock();
            auto b = weak.lock();
            if (module && b) fn(*module, b, args...);
        };
    };
    binding->ad->onLoaded.AddListener(
        with([](AdsModule& m, const std::shared_ptr<Binding>& b) { m.HandleLoaded(b); }));
    binding->ad->onFailedToLoad.AddListener(with(
        [](AdsModule& m, const std::shared_ptr<Binding>& b, const std::string& e) { m.HandleFailed(b, e); }));
    binding->ad->onRewardEarned.AddListener(
        with([](AdsModule& m, const std::shared_ptr<Binding>& b) { m.HandleReward(b); }));
    binding->ad->onClosed.AddListener(
        with([](AdsModule& m, const std::shared_ptr<Binding>& b) { m.HandleClosed(b); }));
    // Comes after the listeners are attached, so an answer given during the call itself is heard
    // too.
    binding->ad->Load();
}

void AdsModule::Show(std::shared_ptr<AdsRequest> request) {
    Log("Called Show()");
    onAdResult = request;
    // Ads shown earlier stay alive until they close or their caller stops waiting.
    std::erase_if(live_,
                  [](const std::shared_ptr<Binding>& b) { return !b->request || b->request->finished(); });
    if (IsLoaded() && current_) {
        current_->request = std::move(request);
        // Held in live_ before showing, because the reload after a reward replaces current_ and
        // the close must still find this binding.
        live_.push_back(current_);
        current_->ad->Show();
        return;
    }
    std::weak_ptr<AdsModule> self = weak_from_this();
    // The request goes in with the load so that a failed load can answer it. The action may rely
    // on current_, as HandleLoaded runs it only for the current binding.
    Load(
        [self] {
            auto module = self.lock();
            if (!module || !module->current_ || !module->IsLoaded()) return;
            module->live_.push_back(module->current_);
            module->current_->ad->Show();
        },
        std::move(request));
}

void AdsModule::HandleLoaded(const std::shared_ptr<Binding>& b) {
    Log("Rewarded Ad Loaded");
    // Only the slot's latest load acts; an older ad that loads late just sits there.
    if (b == current_ && b->onLoaded) {
        auto action = b->onLoaded;
        action();
    }
}

// An ad loaded ahead has no request, so its failure is only logged. No new load starts here, so a
// service that keeps failing is not asked in a loop.
void AdsModule::HandleFailed(const std::shared_ptr<Binding>& b, const std::string& error) {
    Log("Rewarded Ad Failed To Load: " + engine::Excerpt(error, 120));
    // A caller waiting for this very ad would otherwise wait for its time-out.
    if (b->request) b->request->Deliver(AdsResultType::Canceled);
}

void AdsModule::HandleReward(const std::shared_ptr<Binding>& b) {
    Log("User Earned Reward");
    if (b->request) b->request->Deliver(AdsResultType::Completed);
    ReloadUnlessLoaded();
}

void AdsModule::HandleClosed(const std::shared_ptr<Binding>& b) {
    Log("Rewarded Ad Closed");
    if (b->request) b->request->Deliver(AdsResultType::Canceled);
    // Removed by value after the callback, which may have shown another ad and changed live_
    // meanwhile.
    std::erase(live_, b);
    ReloadUnlessLoaded();
}

void AdsModule::ReloadUnlessLoaded() {
    if (!IsLoaded()) LoadAd([] {});
}

// ---------------------------------------------------------------- AdsController

std::vector<std::shared_ptr<AdsModule>>& AdsController::modulesList() {
    RewardedState& state = State();
    const std::uint64_t serial = platform::Ads::Current().serial();
    // The empty test covers first use even if the service's serial equals the initial 0.
    if (state.modules.empty() || state.serviceSerial != serial) {
        // A new service (a new engine, a test's double): nothing of the old one is waited for.
        state.serviceSerial = serial;
        state.pending.reset();
        state.modules.clear();
        for (int i = 0; i < kSlotCount; ++i)
            state.modules.push_back(std::make_shared<AdsModule>(kRewardedAdUnitId));
    }
    return state.modules;
}

void AdsController::ApplyServiceTexts() {
    auto* embedded = dynamic_cast<platform::EmbeddedAdsService*>(&platform::Ads::Current());
    // Until a language is loaded the present texts stay. Show calls this each time, so a changed
    // language reaches the next ad.
    if (!embedded || !LanguagesController::LanguageLoaded()) return;
    platform::EmbeddedAdsService::Texts& texts = embedded->texts();
    texts.title = LanguageTranslator::TranslateByKey("adsBreakTitle");
    texts.body = LanguageTranslator::TranslateByKey("adsBreakBody");
    texts.rewardCountdown = LanguageTranslator::TranslateByKey("adsBreakRewardCountdown");
    texts.countdown = LanguageTranslator::TranslateByKey("adsBreakCountdown");
    texts.close = LanguageTranslator::TranslateByKey("adsBreakClose");
}

void AdsController::Start() {
    ApplyServiceTexts();
    for (auto& module : modulesList())
        module->LoadAd([] {});
}

void AdsController::Show(engine::Ref<engine::Object> owner, AdsResultCallback onAdResult) {
    Show(std::make_shared<AdsRequest>(std::move(owner), true, std::move(onAdResult)));
}

void AdsController::Show(AdsResultCallback onAdResult) {
    // With owned set to true, the empty ref would look like a dead owner and the first Deliver
    // would drop the callback.
    Show(std::make_shared<AdsRequest>(engine::Ref<engine::Object>(), false, std::move(onAdResult)));
}

void AdsController::Show(std::shared_ptr<AdsRequest> request) {
    ApplyServiceTexts();
    // Must come before pending is read, since a changed service makes modulesList clear it.
    auto& modules = modulesList();
    RewardedState& state = State();
    if (auto earlier = state.pending; earlier && !earlier->finished()) {
        engine::Log::Write(
            "[ADS CONTROLLER] A new ad request replaces one still waiting; that one is Canceled");
        earlier->Deliver(AdsResultType::Canceled);
    }
    state.pending = request;

    std::weak_ptr<AdsRequest> weak = request;
    // The time runs from Show, not from the reward: an ad requested at 100 s and rewarded at 130 s
    // whose close never comes is Canceled at 160 s.
    TimeUtility::Delay(ResultTimeoutSeconds, [weak] {
        auto r = weak.lock();
        if (!r || r->finished()) return;
        engine::Log::Write("[ADS CONTROLLER] No answer from the ad in time; counted as Canceled");
        r->Deliver(AdsResultType::Canceled);
    });

    // If slots 0 and 1 are empty and 2 is loaded, slot 2 shows; if none is loaded, slot 3 loads an
    // ad and shows it on arrival.
    for (auto& module : modules)
        if (module->IsLoaded()) {
            engine::Log::Write("[ADS CONTROLLER] Loaded module exists!");
            module->Show(std::move(request));
            return;
        }
    engine::Log::Write("[ADS CONTROLLER] Loaded module NOT exists!");
    modules.back()->Show(std::move(request));
}

} // namespace pcw
