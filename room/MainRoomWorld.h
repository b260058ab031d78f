#pragma once
// The 3D part of the main room, drawn as shaded boxes: the four rooms, the case models, the desk
// monitors, the desk with its lamp and the monitor tip, the camera and the lights.
#include <vector>

#include "engine/GameObject.h"
#include "room/MainController.h"

namespace engine {
class Engine;
}

namespace pcw::main_room {

constexpr int kRoomCount = 4;
constexpr int kCaseModelCount = 4;
constexpr int kMonitorCount = 6;

// The templates "Room0" to "Room3", "PCCase0" to "PCCase3" and "DeskMonitor0" to "DeskMonitor5",
// and the monitor tip's clip.
void RegisterRoomModels(engine::Engine& engine);
// Case model i (0 to kCaseModelCount - 1) drawn alone, for a screen that shows a PC (the own shop):
// no controller, no collider, no tag.
engine::GameObject* BuildCaseModel(engine::GameObject* parent, int model);
// Room i on the template "Room<i>", with a place for every PC its room preset holds.
std::vector<RoomEP> RoomPresets();
// The desk (tagged "PCTable", with its TableController), its lamp and the monitor tip "MonitorTip".
engine::GameObject* BuildDesk();
// "Camera Target" with its MainCameraController and the camera.
engine::GameObject* BuildCamera();
void BuildLights();

} // namespace pcw::main_room
