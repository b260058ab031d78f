#pragma once
// Rewarded ads. Every place that offers one calls AdsController::Show and gives its reward on
// Completed; Canceled ends the attempt. Four slots load ads ahead. A result reaches only the
// caller whose ad it belongs to, and only while that caller lives; an ad that never answers is
// counted as Canceled after ResultTimeoutSeconds, and a new Show answers a caller still waiting
// with Canceled, so no button is left in its loading state.
//
//   AdsController::Show(this, [this](AdsResultType r) {
//       if (r == AdsResultType::Completed) GiveReward();
//       freeButton->StopLoading();
//   });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "platform/Ads.h"

namespace pcw {

enum class AdsResultType : int32_t { Completed = 0, Canceled = 1 };

using AdsResultCallback = std::function<void(AdsResultType)>;

// One caller's wait for the result of its ad. An ad watched to the end answers Completed and then
// Canceled (its close); one closed early answers Canceled only. Canceled ends the wait.
class AdsRequest {
public:
    AdsRequest(engine::Ref<engine::Object> owner, bool owned, AdsResultCallback callback)
        : owner_(std::move(owner)), owned_(owned), callback_(std::move(callback)) {}

    void Deliver(AdsResultType result);
    bool finished() const { return finished_; }

private:
    engine::Ref<engine::Object> owner_;
    bool owned_;
    AdsResultCallback callback_;
    bool rewarded_ = false;
    bool finished_ = false;
};

// One rewarded-ad slot.
class AdsModule : public std::enable_shared_from_this<AdsModule> {
public:
    explicit AdsModule(std::string adUnitId) : rewardedAdId(std::move(adUnitId)) {}

    // The service's ad object of the last load. An earlier one still reports to the caller it
    // was shown for.
    std::shared_ptr<platform::Ad> rewardedAd;
    std::string rewardedAdId;
    // Run when this slot's latest load has loaded.
    std::function<void()> onAdLoaded;
    // The caller of the last Show on this slot.
    std::shared_ptr<AdsRequest> onAdResult;

    void LoadAd(std::function<void()> onLoaded) { Load(std::move(onLoaded), nullptr); }
    // Shows the loaded ad, or loads one and shows it as soon as it arrives.
    void Show(std::shared_ptr<AdsRequest> request);
    bool IsLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

private:
    // What one ad object answers to: the action of its load and the caller it was shown for.
    struct Binding {
        std::shared_ptr<platform::Ad> ad;
        std::function<void()> onLoaded;
        std::shared_ptr<AdsRequest> request;
    };
    // A new ad for the slot; the request, if any, is its caller from the start.
    void Load(std::function<void()> onLoaded, std::shared_ptr<AdsRequest> request);
    void HandleLoaded(const std::shared_ptr<Binding>& b);
    void HandleFailed(const std::shared_ptr<Binding>& b, const std::string& error);
    void HandleReward(const std::shared_ptr<Binding>& b);
    void HandleClosed(const std::shared_ptr<Binding>& b);
    void ReloadUnlessLoaded();
    void Log(const std::string& ending) const;

    std::shared_ptr<Binding> current_;
    std::vector<std::shared_ptr<Binding>> live_; // shown ads that have not closed yet
};

class AdsController : public engine::Behaviour {
public:
    // Build settings.
    static constexpr const char* kRewardedAdUnitId = "pcw-rewarded-main";
    static constexpr int kSlotCount = 4;
    // Game seconds a caller waits for any answer before it is told Canceled.
    static constexpr float ResultTimeoutSeconds = 60;

    // The four slots, made on first use (again when the ads service was replaced).
    static std::vector<std::shared_ptr<AdsModule>>& modulesList();

    // Shows a rewarded ad; the callback hears of it only while owner lives.
    static void Show(engine::Ref<engine::Object> owner, AdsResultCallback onAdResult);
    // For run-wide callers that outlive every scene.
    static void Show(AdsResultCallback onAdResult);

    // Loads every slot ahead.
    void Start() override;

    // Gives the embedded sponsored break the texts of the current language.
    static void ApplyServiceTexts();

private:
    static void Show(std::shared_ptr<AdsRequest> request);
};

} // namespace pcw
