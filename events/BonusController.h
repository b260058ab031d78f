#pragma once
// The ad bonus panel (registry template "BonusPanel"): after a reward was paid, the same reward once
// more for a rewarded ad watched to the end. It shows one row per part of the reward and pays at
// most once; a cancelled ad leaves the offer spent, closing without an ad forfeits it.
#include "economy/RewardStack.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "player/CommandRunner.h"

namespace engine {
class Engine;
}

namespace pcw {

class BonusController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "BonusPanel";
    static constexpr const char* kHideClip = "BonusPanelHide";

    engine::Ref<engine::GameObject> EXPComponent;
    engine::Ref<engine::GameObject> REPComponent;
    engine::Ref<engine::GameObject> USDComponent;
    engine::Ref<engine::GameObject> BTCComponent;
    engine::Ref<engine::Button> GetButton;
    RewardStack rewardStack;

    // A copy of the template under "Canvas"; null when the scene has none.
    static BonusController* Create();
    void Generate(const RewardStack& reward);
    void Get();
    void Close();

    void Start() override;
    static void RegisterTemplates(engine::Engine& engine);

private:
    PendingCommand payment_; // the second pay-out while its ad runs
    bool asked_ = false;
    bool closing_ = false;
};

} // namespace pcw
