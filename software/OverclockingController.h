#pragma once
// The overclocking scene (build index 7): the player's monitor and the PC's turning case on the
// workshop table, and three sliders (CPU, GPU core, GPU memory) around the catalogue clocks by a
// share that grows with the overclocking skill. Apply writes the clocks into the stored PC, found by
// its hash; Reset moves the sliders back to the catalogue clocks; Close returns to the room.
#include <optional>
#include <string>
#include <vector>

#include "core/HWValueTypes.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace pcw {

struct PC;
struct PCCase;

class OverclockingController : public engine::Behaviour {
public:
    static constexpr int kBuildIndex = 7;
    static constexpr const char* kMonitorTag = "Monitor";
    static constexpr const char* kPCAnimationClip = "OverclockingCaseSettle";
    static constexpr float kCaseScale = 0.25f;
    static constexpr float kCaseTurnSpeed = 35;
    // How long the loading circle shows while Apply writes.
    static constexpr float kApplySeconds = 0.5f;

    engine::Ref<engine::GameObject> CPUFrequencyPanel, GPUCoreFrequencyPanel, GPUMemoryFrequencyPanel;
    engine::Ref<engine::Slider> cpuFrequencySlider, gpuCoreFrequencySlider, gpuMemoryFrequencySlider;
    engine::Ref<engine::Text> cpuFrequencyValueText, gpuCoreFrequencyValueText, gpuMemoryFrequencyValueText;
    engine::Ref<engine::Text> PCNameText, RangeText;
    engine::Ref<engine::Button> ResetButton, ApplyButton;
    engine::Ref<engine::GameObject> WorkshopTable;
    std::vector<std::string> caseTemplates; // by PCCase.prefabIndex
    std::vector<int> caseColorSlots;        // the material slot of each that takes the case colour
    std::vector<std::string> Monitors;      // by Monitor.prefabId

    // ---- set by the room (the run's) ----
    static int& PCReferenceID();
    static std::string& activePCHash();

    std::optional<ClockRange> cpuFrequencyClock, gpuCoreFrequencyClock, gpuMemoryFrequencyClock;

    void Start() override;
    void DisplaySliderValues();
    void DisplayValues();
    void SetValueCPUFreq();
    void SetValueGPUCoreFreq();
    void SetValueGPUMemFreq();
    void ApplyOverclocking();
    void ResetOverclocking();
    void InstantiatePCPrefab(const PCCase& pcCase);
    void DestroyPCPrefab();
    void Close();

    // The PC now (for immediate use only); null when it has left the record.
    PC* activePC() const;
    bool applying() const { return applying_; }

private:
    void PlaceMonitor();
    bool applying_ = false;
};

// Sets the PC to overclock (the PC at pcIndex, kept by its hash) and loads the scene.
void OverclockActivePC(int pcIndex);
// The scene, its clips and the PC menu's overclock button.
void RegisterOverclocking(engine::Engine& engine);

} // namespace pcw
