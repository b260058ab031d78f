/*
 * Sets up the room's panels, the main room scene and the world map scene in turn, then adds the
 * menu entry that leads to the map.
 */
#include "room/RoomRegistry.h"

#include "room/MainRoomScene.h"
#include "room/RoomMenus.h"
#include "room/RoomPanels.h"
#include "room/WorldMapController.h"
#include "room/WorldMapScene.h"
#include "shell/LanguageTranslator.h"

namespace pcw {

void RegisterRoom(engine::Engine& engine) {
    RegisterRoomPanels(engine);
    RegisterMainRoomScene(engine);
    RegisterWorldMapScene(engine);
    MainMenuEntry map("WorldMapButton", "World map", LanguageKey("mainMenuWorldMap"), 120);
    // This entry names a scene by build index where the in-development entry carries a callback.
    map.scene = WorldMapController::kBuildIndex;
    RoomMenus::Of(engine).AddMainMenuEntry(std::move(map));
}

} // namespace pcw
