#pragma once
// The mining dialog of one PC (registry template "PCMinePanel"), opened by the farm: for a room PC
// the performance slider with its forecast and the start button; for a farm PC its performance,
// what it earned so far and the forecast from its worn cards now, refreshed every second, and the
// stop button. The farm's action gets the slider's value; the dialog keeps the PC's hash only.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Engine;
}

namespace pcw {

struct PC;

class PCMineController : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "PCMinePanel";
    static constexpr const char* kHideClip = "PCMinePanelHide";
    static constexpr float kStartPerformance = 0.5f;

    std::string pcHash;
    std::function<void(float)> onSubmit;
    engine::Ref<engine::Image> CaseIcon;
    engine::Ref<engine::Text> PerformanceText;
    engine::Ref<engine::Text> FullCycleTimeText;
    engine::Ref<engine::Text> VideocardsWearText;
    engine::Ref<engine::Slider> PerformanceSlider;
    engine::Ref<engine::Text> EstimatedEarningsText;
    engine::Ref<engine::Button> StartMiningButton;
    engine::Ref<engine::Button> StopMiningButton;
    engine::Ref<engine::GameObject> StartPanel;
    engine::Ref<engine::GameObject> StopPanel;

    void Initialize(const PC& pc, std::function<void(float)> onSubmit);
    void StartMining();
    void StopMining();
    void GenerateUI();
    void Close();
    // The dialog shows a PC of the farm (else one of the room).
    bool inFarm() const { return inFarm_; }

    void Start() override;
    void Update() override;
    static PCMineController* Open(const PC& pc, std::function<void(float)> onSubmit);
    static void RegisterTemplates(engine::Engine& engine);

private:
    void Submit();
    bool inFarm_ = false;
    bool closing_ = false;
    double sinceRefresh_ = 0;
};

} // namespace pcw
