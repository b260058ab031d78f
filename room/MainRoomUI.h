#pragma once
// The 2D part of the main room: "Canvas" with the header, the stat row, the settings button, the
// main menu and the PC menu (their buttons are the entries of RoomMenus), the place of the mining
// panel and the icon layer; the PC menu's line templates and the canvas clips.
#include "room/MainRoomHooks.h"

namespace engine {
class Engine;
}

namespace pcw::main_room {

// Builds the canvas for the room on parts.controller and parts.cameraTarget, and fills the rest of
// the parts' canvas objects.
void BuildCanvas(MainRoomParts& parts);
// The PC menu's line templates ("PCMenuMBLine" ... "PCMenuNoOS") and the canvas clips (the PC
// menu's show and hide, the main-menu hints "WheelBouncing" and "SantaButtonSliding").
void RegisterRoomUI(engine::Engine& engine);

} // namespace pcw::main_room
