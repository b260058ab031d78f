#pragma once
// The desktop of a running simulated PC, on the monitor panel beside its SoftwareController: the
// tiles of the installed programs, the installer (built-in programs downloaded, owned programs
// installed through the item card), the uninstaller, the utility windows (driver pack, cleaner,
// antivirus, wallpapers), the benchmark, the games and the browser. Every routine and delayed step
// belongs to the panel's power-on (its epoch): a turn-off or closing ends it without acting.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Fields.h"
#include "core/OSProgram.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Video.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace pcw {

class SoftwareController;
struct PC;

// One game's (or the benchmark demo's "3DMARK") clip, menu picture and frame rate per point.
struct GameRequirement {
    std::string gameName;
    engine::VideoClipPtr videoClip;
    engine::Color menuBackground{0, 0, 0, 0}; // none: transparent
    float performanceMultiplier = 0;
};

// The authored form in assets/games.json.
struct GameRequirementData {
    std::string gameName;
    float performanceMultiplier = 0;
    std::string menuColor;  // "#RRGGBB"
    std::string videoColor; // the clip's first hue, "#RRGGBB"
    PCW_FIELDS(GameRequirementData, gameName, performanceMultiplier, menuColor, videoColor)
};
struct GameRequirementsDocument {
    std::vector<GameRequirementData> games;
    PCW_FIELDS(GameRequirementsDocument, games)
};
// The entries of assets/games.json (none, logged, when it does not read).
std::vector<GameRequirement> LoadGameRequirements();

// A wallpaper: a picture drawn in two colours.
struct Wallpaper {
    engine::Color top;
    engine::Color bottom;
};

// On "Video": prepares a clip and plays it at a speed.
class StreamVideo : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    void Awake() override;
    void SetClip(engine::VideoClipPtr clip);
    // Plays once prepared (asking again each second), then sets the speed clamp(fps, 0, 60) / 60.
    // A missing clip is skipped: onPlayingReady never runs.
    void Play(float fps, std::function<void()> onPlayingReady);
    void Stop();

private:
    engine::Routine PlayVideo(std::function<void()> onPlayingReady);
};

// On "FPSPanel": the frame-rate counter.
class FPSGameController : public engine::Behaviour {
public:
    float activeFPS = 0;
    float targetFPS = 0;
    engine::Ref<engine::Text> FPSText;
    void Awake() override;
    void SetTargetFPS(float fps) { targetFPS = fps; }
    // The counter's loop, while its object is active; a second start is ignored.
    void StartUpdator();
    void OnDisable() override { running_ = false; }

private:
    engine::Routine FPSUpdator();
    bool running_ = false;
};

class DesktopController : public engine::Behaviour {
public:
    engine::Ref<SoftwareController> software;

    // ---- scene data ----
    engine::Ref<engine::GameObject> Browser;
    engine::Ref<engine::Button> BrowserCloseButton;
    engine::Color DriverPackStepWaitingColor = engine::Color::RGBA8(58, 123, 213);
    engine::Color DriverPackStepDoneColor = engine::Color::RGBA8(67, 160, 71);
    engine::Color DriverPackStepIdleColor = engine::Color::RGBA8(150, 156, 166);
    std::vector<engine::Ref<engine::Image>> WallPaperImages;
    Wallpaper WindowsDefaultWallpaper{};
    Wallpaper LinuxDefaultWallpaper{};
    std::vector<Wallpaper> CustomWallpapers;
    std::vector<GameRequirement> gameRequirements;

    void Start() override;

    // ---- desktop ----
    // The desktop routine of the state OSWorkSpace.
    void StartWorkSpace(long epoch);
    // The picture of a wallpaper id: none for the system's own on MACOS; an id past the custom
    // ones counts as the system's own.
    std::optional<Wallpaper> GetWallPaperSpriteById(int id) const;
    void OpenProgramsInstaller();
    void CloseProgramsInstaller();
    void ProgramsInstallerSelectInternetFilter();
    void ProgramsInstallerSelectInventoryFilter();
    void StartDownloading(const std::string& programName);
    void GetChrome();
    // The item card's install for an owned program.
    void InstallOwnedProgram(const std::string& programHash);
    void OpenProgram(const OSProgram& program);
    void CloseAllPrograms();
    void OpenProgramsUninstaller();
    void CloseProgramsUninstaller();
    void RemoveProgram(const std::string& programName);
    void OpenBrowser();
    void CloseBrowser();

    // ---- utilities ----
    void OpenDriverPack();
    void DriverPackSetStatus(int status);
    void StartSearchingDrivers();
    void OpenCCleaner();
    void StartTrashScanning();
    void StartTrashCleaning();
    void OpenAntivirus(const OSProgram& antivirus);
    void StartVirusesScanning();
    void StartVirusesCleaning();
    void OpenWALL();
    void WallpaperStep(int step);

    // ---- benchmark and games ----
    void OpenBenchmark();
    void StartBenchmarking();
    void OpenGame(const OSProgram& game);
    void PlayGame();
    void CloseGame();
    // The entry of a name; an empty one when none matches.
    GameRequirement Requirement(const std::string& gameName) const;
    // The frame rate of an entry on the panel's PC now.
    float FPSFor(const GameRequirement& entry) const;

    // The desktop of the current system, and objects below it.
    engine::GameObject* Desktop() const;
    engine::GameObject* WorkSpace() const;
    bool gamePlaying() const { return gamePlaying_; }

private:
    bool Live(long epoch) const;
    long Epoch() const;
    PC* pc() const;
    const std::string& osName() const;
    engine::GameObject* Window(const std::string& name) const;
    void AddTile(const OSProgram& program);
    void ApplyWallpaper(int id);
    void StartInstall(const OSProgram& program, bool fromInventory);
    // Runs a software edit of the panel's PC through the command runner; false when not done.
    bool Edit(const std::string& what, std::function<void(struct SoftWare&)> edit);

    engine::Routine WorkSpaceRoutine(long e);
    engine::Routine DownloadRoutine(long e, std::string programName);
    engine::Routine InstallRoutine(long e, OSProgram program);
    engine::Routine SearchingDrivers(long e);
    engine::Routine ScanRoutine(long e, std::string window, bool trash, bool clean);
    engine::Routine Benchmarking(long e);
    engine::Routine BenchmarkVideo(long e);
    engine::Routine GameRoutine(long e);

    std::vector<std::string> downloading_; // built-in programs whose download runs
    int wallpaperId_ = 0;
    bool gamePlaying_ = false;
    bool benchmarkRunning_ = false;
    long benchmarkEpoch_ = -1;
};

} // namespace pcw
