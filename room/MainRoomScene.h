#pragma once
// The main room scene (build index 1): the 3D room of boxes with its desk, lamp and camera
// (MainRoomWorld), the canvas with the header, the main menu and the PC menu (MainRoomUI), and the
// hooks through which later subsystems add their parts (MainRoomHooks). Their menu buttons are
// entries of RoomMenus: a button shows when its entry is registered.
#include <vector>

#include "core/Monitor.h"
#include "room/MainRoomHooks.h"

namespace engine {
class Engine;
}

namespace pcw {

// The desk monitors the room can show, best last: preset i has prefabId i, and the monitors the
// prize games give (2, 3 and 4) run at 144, 240 and 300 Hz. The monitor upgrade panel offers these.
std::vector<Monitor> DeskMonitorPresets();

// Registers the room scene under build index 1 with its templates and clips.
void RegisterMainRoomScene(engine::Engine& engine);

} // namespace pcw
