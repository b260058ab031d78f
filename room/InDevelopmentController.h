#pragma once
// The in-development panel (registry template "InDevelopmentPanelPrefab"): a part of the game that
// is not finished yet, offering 50 dollars for a rewarded video. It drives its own ad on the ad
// service. The reward is saved on the device at once and written to the player's cloud node
// "currency"; the cloud write is best effort, and taps on 3D objects come back when it ends, however
// it ends.
#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}
namespace platform {
class Ad;
}

namespace pcw {

class InDevelopmentController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "InDevelopmentPanelPrefab";
    static constexpr const char* kHideClip = "InDevelopmentPanelHide";
    static constexpr const char* kRewardClip = "InDevelopmentPanelReward";
    static constexpr double kRewardUSD = 50;

    engine::Ref<engine::GameObject> LoadingCircle;
    engine::Ref<engine::GameObject> ButtonText;
    engine::Ref<engine::Button> WatchButton; // off once the panel's ad has been shown
    std::shared_ptr<platform::Ad> rewardedAd;
    bool isWaitingAd = false;

    void StartAdLoading();
    void StopAdLoading();
    // Shows the ad, or waits for it to load. Each panel shows one ad: once it has been shown the
    // watch button is off (after the reward it says so), and a new opening offers a new ad.
    void ShowAd();
    void SetWatchUsable(bool usable);
    void ClosePanel();

    void Start() override;
    static void RegisterTemplates(engine::Engine& engine);

private:
    void HandleRewarded();
    bool closing_ = false;
    bool rewarded_ = false;
    bool adShown_ = false;
};

} // namespace pcw
