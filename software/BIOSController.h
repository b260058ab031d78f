#pragma once
// The BIOS setup screen on the monitor panel's "BIOSStatePanel": five tabs (information, CPU, RAM,
// GPU, settings), the typed clocks, Apply within the overclocking skill's limits (the blue screen
// and the defaults when they fail), Reset, Reboot and the theme colour. It acts on its panel's PC,
// found again by hash each time.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "software/BIOSRules.h"

namespace pcw {

class SoftwareController;

class BIOSController : public engine::Behaviour {
public:
    static constexpr const char* kPanelName = "BIOSStatePanel";
    static constexpr float kLoadingSeconds = 2;
    static constexpr float kApplySeconds = 2;
    static constexpr float kRebootSeconds = 2;
    static constexpr float kResetSeconds = 1;

    engine::Color ThemeColor = engine::Color::RGBA8(15, 21, 181);
    engine::Ref<engine::GameObject> BIOSLoadingPanel, BIOSPanel;
    engine::Ref<engine::Image> ThemeBackground;
    engine::Ref<engine::Button> InformationTabButton, CPUTabButton, RAMTabButton, GPUTabButton,
        SettingsTabButton;
    engine::Ref<engine::GameObject> Tabs;
    engine::Ref<engine::GameObject> InformationTab, CPUTab, RAMTab, GPUTab, SettingsTab;
    engine::Ref<engine::Button> ResetButton, RebootButton, ApplyButton;
    engine::Ref<engine::Text> InformationMotherboard, InformationCPU, InformationRAM, InformationGPU;
    engine::Ref<engine::GameObject> CPUInformation, CPUOverclocking, CPUOverclockingNS;
    engine::Ref<engine::Text> CPUInformationCPU, CPUInformationCPUBaseClock, CPUInformationCPUClockMultiplier;
    engine::Ref<engine::InputField> CPUOverclockingCPUBaseClock, CPUOverclockingCPUMultiplier;
    engine::Ref<engine::GameObject> RAMInformation, RAMOverclocking, RAMOverclockingNS;
    engine::Ref<engine::Text> RAMInformationRAM, RAMInformationRAMFrequency, RAMInformationRAMTimings;
    engine::Ref<engine::InputField> RAMOverclockingRAMFrequency;
    engine::Ref<engine::GameObject> GPUInformation, GPUOverclocking, GPUOverclockingNS;
    engine::Ref<engine::Text> GPUInformationGPU, GPUInformationGPUFrequency, GPUInformationGPUMemoryFrequency;
    engine::Ref<engine::InputField> GPUOverclockingGPUFrequency, GPUOverclockingMemoryFrequency;
    engine::Ref<engine::Image> MiniBIOSManufacturer, BIOSManufacturer;
    engine::Ref<SoftwareController> softwareController;
    // The limit factor pairs (F = min + (max - min) x skill).
    BIOSLimits limits;
    // The colours the settings tab offers.
    static const std::vector<std::string>& ThemeChoices();

    void Start() override;
    void GenerateUI();
    // An unreadable text keeps the theme in use (logged).
    void SetThemeColor(const std::string& color);
    void SetTabActive(engine::GameObject* tab);
    void SetTabButtonActive(engine::Button* tabButton);
    // The typed set into the BIOS when it reads whole and passes every check (saved); false otherwise,
    // with nothing written.
    bool ApplyBIOS();
    // Whether the typed set read as whole numbers at the last ApplyBIOS.
    bool lastInputRead() const { return lastInputRead_; }

    void ApplyButtonTap();
    void RebootButtonTap();
    void ResetButtonTap();
    bool busy() const { return busy_; }

private:
    // A button's action after its wait, in the power-on it was tapped in, while the BIOS is shown.
    void AfterLoading(engine::Button* button, float seconds, void (BIOSController::*then)());
    void FinishApply();
    void FinishReboot();
    void FinishReset();
    bool started_ = false;
    bool busy_ = false;
    bool lastInputRead_ = true;
    long busyEpoch_ = -1;
};

// The BIOS setup screen under the monitor's screen area, with its controller.
engine::GameObject* BuildBIOSStatePanel(engine::GameObject* screen, SoftwareController* software);

} // namespace pcw
