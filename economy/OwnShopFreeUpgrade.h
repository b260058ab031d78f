#pragma once
// The ad-upgrade panel (registry template "FreeUpgradePanel"): an upgrade the player cannot pay for
// is offered for a rewarded ad. A watched ad runs the stored action once and closes the panel; the
// watch button is off while the ad runs. The own shop and the mining farm open it:
//   OwnShopFreeUpgradeController::Open([self] { if (auto* s = self.get()) s->UpgradeByAd(); });
#include <functional>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}

namespace pcw {

class OwnShopFreeUpgradeController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "FreeUpgradePanel";
    static constexpr const char* kHideClip = "FreeUpgradePanelHide";

    std::function<void()> onComplete;
    engine::Ref<engine::Button> WatchButton; // with its "LoadingCircle"

    // The action run after a watched ad, replacing any earlier one.
    void OnComplete(std::function<void()> action) { onComplete = std::move(action); }
    void Watch();
    void Close();

    void Start() override;
    // A new panel under "Canvas" with the action; null when the scene has no canvas or template.
    static OwnShopFreeUpgradeController* Open(std::function<void()> onComplete);
    static void RegisterTemplates(engine::Engine& engine);

private:
    bool watching_ = false;
    bool closing_ = false;
};

} // namespace pcw
