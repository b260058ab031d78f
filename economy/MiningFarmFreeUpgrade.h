#pragma once
// The farm's ad-upgrade panel (registry template "MiningFarmFreeUpgradePanel"): offered when the
// reputation does not cover an upgrade; a watched ad runs the stored action and closes the panel.
#include <functional>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}

namespace pcw {

class MiningFarmFreeUpgradeController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "MiningFarmFreeUpgradePanel";
    static constexpr const char* kHideClip = "MiningFarmFreeUpgradePanelHide";

    std::function<void()> onComplete;
    engine::Ref<engine::Button> WatchButton;

    void OnComplete(std::function<void()> action) { onComplete = std::move(action); }
    void Watch();
    void Close();

    void Start() override;
    // A new panel under "Canvas"; null when the scene has none.
    static MiningFarmFreeUpgradeController* Open(std::function<void()> onComplete);
    static void RegisterTemplates(engine::Engine& engine);

private:
    bool watching_ = false;
    bool closing_ = false;
};

// A panel button that can show its spinner ("LoadingCircle") while an ad or a purchase runs.
engine::Button* BuildLoadingButton(engine::GameObject* parent, const std::string& name,
                                   const std::string& label, const std::string& key, engine::Color color,
                                   engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
void SetButtonLoading(engine::Button* button, bool loading);

} // namespace pcw
