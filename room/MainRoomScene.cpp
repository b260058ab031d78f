/*
 * Builds the main room when its scene loads and lists the monitors for its desk. BuildMainRoom
 * creates the shared controllers, the 3D world, the MainController with its preset tables and then
 * the canvas, collecting the objects in MainRoomParts on the way. The build steps run last because
 * they receive that struct and need it filled.
 */
#include "room/MainRoomScene.h"

#include <string>

#include "engine/Engine.h"
#include "room/MainController.h"
#include "room/MainRoomUI.h"
#include "room/MainRoomWorld.h"
#include "shell/GameController.h"
#include "shell/PrefabsController.h"

namespace pcw {
namespace {

using namespace engine;

void BuildMainRoom(Scene&) {
    MainRoomParts parts;
    CreateGameController();
    CreatePrefabsController();
    main_room::BuildLights();
    parts.cameraTarget = main_room::BuildCamera();
    parts.desk = main_room::BuildDesk();

    GameObject* sceneController = GameObject::Create(MainController::kObjectName);
    auto* room = sceneController->AddComponent<MainController>();
    parts.controller = room;
    room->rooms = main_room::RoomPresets();
    // A case's prefabIndex is its position in this list, so template "PCCase3" has to stay at
    // index 3.
    for (int i = 0; i < main_room::kCaseModelCount; ++i)
        room->pcCases.push_back({"PCCase" + std::to_string(i), 0});
    for (int i = 0; i < main_room::kMonitorCount; ++i)
        room->monitors.push_back("DeskMonitor" + std::to_string(i));
    room->MonitorTipBlinking = parts.desk->Find("MonitorTip");

    main_room::BuildCanvas(parts);
    MainRoomHooks::RunBuildSteps(parts);
}

} // namespace

// Position and prefabId must agree, so inserting or reordering entries would make stored ids name
// other monitors.
std::vector<Monitor> DeskMonitorPresets() {
    // prefabId, model, Hz, resolution, inches, matrix, level, price in bitcoin.
    return {
        Monitor{},
        Monitor{1, "VIEWLINE 24", 75, "1920x1080", 24, "IPS", 1, 0.02f},
        Monitor{2, "QUICKVIEW 27", 144, "2560x1440", 27, "IPS", 2, 0.05f},
        Monitor{3, "ARENA 27 PRO", 240, "2560x1440", 27, "Fast IPS", 3, 0.1f},
        Monitor{4, "ARENA 32 ULTRA", 300, "3840x2160", 32, "OLED", 5, 0.2f},
        Monitor{5, "PANORAMA 34", 360, "5120x1440", 34, "QD-OLED", 7, 0.35f},
    };
}

void RegisterMainRoomScene(Engine& engine) {
    main_room::RegisterRoomModels(engine);
    main_room::RegisterRoomUI(engine);
    engine.scenes().Register(MainController::kBuildIndex, "MainRoom", BuildMainRoom);
}

} // namespace pcw
