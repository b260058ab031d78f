#pragma once
// The monitor panel (registry template "OSPanel"): one PC's simulated software as a state machine
// over SoftwareState. The room places it with the PC on the desk; it keeps the PC's hash and finds
// the PC again whenever it acts, and closes (logged) once the PC has left the record.
//
// Every state routine, delayed step and installation step carries the power epoch it started in:
// TurnOff (and with it a restart, the blue screen and closing) begins a new one, and a step of an
// older epoch ends without acting. The temperature loops are not state routines and run on.
#include <functional>
#include <string>

#include "core/OS.h"
#include "core/OSProgram.h"
#include "engine/GameObject.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "room/MainController.h"
#include "software/SoftwareState.h"

namespace engine {
class Engine;
}

namespace pcw {

struct PC;
class OSProgressBar;

class SoftwareController : public engine::Behaviour, public ActivePCPanel {
public:
    static constexpr const char* kTemplate = "OSPanel";
    static constexpr const char* kHideClip = "OSPanelHide";

    // ---- set by the room ----
    int pcReferenceID = -1;
    std::string pcHash; // the PC's hwHash when the panel was opened

    // ---- state, in the panel only ----
    SoftwareState softwareState = SoftwareState::Off;
    OS os; // the PC's own system, or the one chosen for installation
    OSProgram openedProgram;
    OSProgram openedGame;
    bool InstallationStep1Complete = false;
    bool InstallationStep2Complete = false;

    // ---- set by the template builder ----
    engine::Ref<engine::GameObject> Screen;
    engine::Ref<engine::GameObject> ErrorPanel;
    engine::Ref<engine::Text> ErrorReasons;
    engine::Ref<engine::GameObject> BSODPanel;
    engine::Ref<engine::GameObject> BIOSStatePanel;
    engine::Ref<engine::GameObject> BIOSLoadingStatePanel;
    engine::Ref<engine::GameObject> BootInitializingStatePanel;
    engine::Ref<engine::Text> BootLines;
    engine::Ref<engine::GameObject> SelectionOSInstallingStatePanel;
    engine::Ref<engine::Button> InstallWindowsButton;
    engine::Ref<engine::Button> InstallLinuxButton;
    engine::Ref<engine::GameObject> SelectionWindowsPackagePanel;
    engine::Ref<engine::GameObject> WindowsPackagesContentPanel;
    engine::Ref<OSProgressBar> WindowsInstallationsProgressBarStep1;
    engine::Ref<OSProgressBar> WindowsInstallationsProgressBarStep2;
    engine::Ref<OSProgressBar> LinuxInstallationsProgressBarStep1;
    engine::Ref<OSProgressBar> LinuxInstallationsProgressBarStep2;
    engine::Ref<engine::GameObject> MonitorBackgrounds;

    // ---- the tutorial's hooks (for the run, in the session; none by default) ----
    using Hook = std::function<void()>;
    static Hook& onOpen();
    static Hook& onSelectionOSInstalling();
    static Hook& onStartingInstalling();
    static Hook& onOSWorkSpace();
    static Hook& onProgramInstalled();
    static Hook& onDriverPackProcessed();
    static void OnOpen(Hook action) { onOpen() = std::move(action); }
    static void OnSelectionOSInstalling(Hook action) { onSelectionOSInstalling() = std::move(action); }
    static void OnStartingInstalling(Hook action) { onStartingInstalling() = std::move(action); }
    static void OnOSWorkSpace(Hook action) { onOSWorkSpace() = std::move(action); }
    static void OnProgramInstalled(Hook action) { onProgramInstalled() = std::move(action); }
    static void OnDriverPackProcessed(Hook action) { onDriverPackProcessed() = std::move(action); }

    // ---- ActivePCPanel ----
    void Initialize(int pcid) override;

    void Start() override;
    void Update() override;

    // The panel's PC now (for immediate use only); null when it has left the record.
    PC* pc() const;

    // ---- controls ----
    void PowerButton();
    void RebootButton();
    void StartBIOS();
    void Reboot();
    void TurnOff();
    void ShowErrorPanel();
    void ShowBSODError();
    void SetState(SoftwareState state);
    void FinishState();
    // FinishState from a state screen's end event: only in the power-on that played it, while that
    // screen's state is current.
    void FinishStateOf(SoftwareState state, long epoch);
    void RemoveOS();
    void Close();
    void HideErrorPanel();
    void HideBSODPanel();

    // ---- installation ----
    void InstallWindows();
    void InstallLinux();
    void CloseSelectionWindowsPackagePanel();
    void SelectOSPackage(const OS& installingOS);
    void StartOSInstalling();
    // The item card's select for an owned system: only while a choice is offered, once.
    void ChoosePackage(const std::string& osHash);
    // The MACOS installer's continue button.
    void ContinueMacOSInstalling();

    // W(u, t) with the player's software-installing skill now.
    float SkillWait(float u, float t) const;
    long powerEpoch() const { return epoch_; }
    bool closing() const { return closing_; }
    // Whether the template has the state screens of a system.
    bool HasScreens(const std::string& osName) const;
    // A state screen of the current system; null when there is none.
    engine::GameObject* OSScreen(SoftwareState state) const;

    static void RegisterTemplates(engine::Engine& engine);

private:
    bool Live(long epoch) const { return epoch == epoch_ && !closing_; }
    void ShowScreen();
    // Plays a state screen's clip from its start, for this power-on.
    void PlayStateClip(engine::GameObject* screen, const std::string& clip);
    void BootDecision();
    void StartOSLoading(float seconds);
    void MacOSCheckFailed();
    void ApplyInstall(); // the record write of an installation; closes the panel when the PC is gone

    engine::Routine BIOSLoadingRoutine(long epoch);
    engine::Routine BootInitializingRoutine(long epoch);
    engine::Routine SelectionOSInstallingRoutine(long epoch);
    engine::Routine LinuxDownloadingRoutine(long epoch);
    engine::Routine SelectionWindowsPackageRoutine(long epoch);
    engine::Routine StartingOSInstallingRoutine(long epoch);
    engine::Routine InstallingStep1Routine(long epoch);
    engine::Routine InstallingStep2Routine(long epoch);
    engine::Routine MacOSContinueRoutine(long epoch);
    engine::Routine OSLoadingRoutine(long epoch, float seconds);
    engine::Routine AuthorizationRoutine(long epoch);
    engine::Routine WorkSpaceRoutine(long epoch);
    engine::Routine BIOSRoutine(long epoch);

    long epoch_ = 0;
    bool closing_ = false;
    bool started_ = false;
    bool macContinueRunning_ = false;
};

// On a state screen: its end animation's "FinishState" event ends the screen's state.
class SoftwareStateHandler : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    engine::Ref<SoftwareController> softwareController;
    SoftwareState state = SoftwareState::Off;
    long epoch = -1; // the power-on whose clip plays
    void FinishState();
    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
};

// A bar from 0 to 1; the value may pass 1 (a full bar).
class OSProgressBar : public engine::Behaviour {
public:
    float value = 0;
    engine::Ref<engine::Image> fill;
    void SetValue(float v);
    void Add(float step) { SetValue(value + step); }
};

// A ring of dots with one bright dot going round.
class LoadingCircle : public engine::Behaviour {
public:
    float speed = 1.2f; // turns per second
    void Update() override;

private:
    double phase_ = 0;
};

} // namespace pcw
