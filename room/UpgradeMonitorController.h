#pragma once
// The monitor upgrade panel (registry template "UpgradeMonitorPanel"), opened by a tap on the desk:
// the line-up of desk monitors one at a time. A better monitor the player's level allows can be
// bought for bitcoin or taken for a rewarded ad; it replaces the owned one on the desk at once.
// Monitors above the level show the level they need; the owned one and worse ones are marked owned.
#include <vector>

#include "core/Monitor.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "player/CommandRunner.h"

namespace engine {
class Engine;
}

namespace pcw {

class LayoutRebuild;

class UpgradeMonitorController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "UpgradeMonitorPanel";
    static constexpr const char* kHideClip = "UpgradeMonitorPanelHide";

    engine::Ref<engine::GameObject> MonitorsPanel; // one picture per preset, in preset order
    engine::Ref<engine::Text> MonitorModel;
    engine::Ref<engine::Text> MonitorFrequency;
    engine::Ref<engine::Text> MonitorResolution;
    engine::Ref<engine::Text> MonitorSize;
    engine::Ref<engine::Text> MonitorMatrix;
    engine::Ref<engine::Button> BuyButton;
    engine::Ref<engine::Button> FreeButton; // carries a ButtonLoading
    engine::Ref<engine::Button> LeftButton;
    engine::Ref<engine::Button> RightButton;
    engine::Ref<engine::Text> BuyPrice;
    engine::Ref<engine::GameObject> RequirementPanel;
    engine::Ref<engine::GameObject> AlreadyHavePanel;
    engine::Ref<engine::Image> RequirementUserLevelPanel;
    engine::Ref<engine::Text> RequirementUserLevelName;
    engine::Ref<LayoutRebuild> RequirementLayoutRebuild;
    int activeMonitorIndex = 0;
    std::vector<Monitor> monitorPresets; // preset i has prefabId i

    // What the panel offers for a preset.
    enum class Offer { AlreadyHave, LevelTooLow, Available };
    static Offer OfferFor(int presetIndex, const Monitor& preset, int ownedPrefabId, int levelOrder);

    void GenerateUI();
    void Previous();
    void Next();
    void Buy();
    void Free();
    void Close();

    void Start() override;
    static void RegisterTemplates(engine::Engine& engine);

private:
    // The offer of the preset now, from the record; none without a record or a preset.
    bool Offered(int index, Offer& offer) const;
    // After the monitor changed: the desk shows it.
    void MonitorTaken();
    bool closing_ = false;
    PendingCommand freeMonitor_; // the free monitor while its ad runs
};

} // namespace pcw
