#include "room/RoomRegistry.h"

#include "room/MainRoomScene.h"
#include "room/RoomPanels.h"
#include "room/WorldMapScene.h"

namespace pcw {

void RegisterRoom(engine::Engine& engine) {
    RegisterRoomPanels(engine);
    RegisterMainRoomScene(engine);
    RegisterWorldMapScene(engine);
}

} // namespace pcw
