#pragma once
// The hooks through which later subsystems add their parts to every build of the main room and
// their steps to every room start, without editing the room:
//   MainRoomHooks::AddBuildStep("counters", [](const MainRoomParts& p) { ... p.stats ... });
//   MainRoomHooks::AddStartStep("filters", [] { HWFilter::GenerateHWFilters(); });
// Their menu buttons are entries of RoomMenus (RoomMenus.h).
#include <functional>
#include <string>

#include "engine/GameObject.h"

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

} // namespace pcw
