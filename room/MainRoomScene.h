#pragma once
// The main room scene (build index 1): the 3D room of boxes with its desk, lamp and camera, the
// header, the main menu and the PC menu, and the room, case and monitor presets.
//
// Later subsystems add their parts here instead of editing the room:
//   MainRoomHooks::AddBuildStep("counters", [](const MainRoomParts& p) { ... p.stats ... });
//   MainRoomHooks::AddStartStep("filters", [] { HWFilter::GenerateHWFilters(); });
// A main-menu or PC-menu button shows when its panel template (or its scene) is registered; the
// scene buttons whose build index the room does not know are shown with BindSceneButton.
#include <functional>
#include <string>
#include <vector>

#include "core/Monitor.h"
#include "engine/GameObject.h"

namespace engine {
class Engine;
}

namespace pcw {

class MainController;

// The objects of a freshly built room scene that later subsystems fill.
struct MainRoomParts {
    engine::GameObject* canvas = nullptr;          // "Canvas"
    engine::GameObject* header = nullptr;          // "Canvas/Header": picture, avatar, nickname
    engine::GameObject* stats = nullptr;           // "Canvas/Stats": an empty row for the stat counters
    engine::GameObject* settingsButton = nullptr;  // "Canvas/SettingsButton": hidden; turns the camera
    engine::GameObject* mainMenu = nullptr;        // "Canvas/MainMenu"
    engine::GameObject* pcMenu = nullptr;          // "Canvas/PCContextMenu"
    engine::GameObject* miningInfoPanel = nullptr; // "Canvas/MiningInfoPanel": inactive, empty
    engine::GameObject* statsLayer = nullptr;      // tagged "UserStatsLayer"
    engine::GameObject* cameraTarget = nullptr;    // "Camera Target"
    engine::GameObject* desk = nullptr;            // tagged "PCTable"
    MainController* controller = nullptr;          // on "Scene Controller"
};

class MainRoomHooks {
public:
    using BuildStep = std::function<void(const MainRoomParts&)>;
    using StartStep = std::function<void()>;
    // A step run at the end of every build of the room scene; a step of the same key is replaced.
    static void AddBuildStep(const std::string& key, BuildStep step);
    // A step run at the end of every room start (after the room, header, level-up hook and orders).
    static void AddStartStep(const std::string& key, StartStep step);
    static void RunBuildSteps(const MainRoomParts& parts);
    static void RunStartSteps();
};

// Binds a menu button to loading a scene and shows it.
void BindSceneButton(engine::GameObject* button, int buildIndex);

// The desk monitors the room can show, best last: preset i has prefabId i, and the monitors the
// prize games give (2, 3 and 4) run at 144, 240 and 300 Hz. The monitor upgrade panel offers these.
std::vector<Monitor> DeskMonitorPresets();

// Registers the room scene under build index 1 with its templates and clips.
void RegisterMainRoomScene(engine::Engine& engine);

} // namespace pcw
