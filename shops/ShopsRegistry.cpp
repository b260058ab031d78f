#include "shops/ShopsRegistry.h"

#include "engine/Engine.h"
#include "room/MainRoomHooks.h"
#include "room/WorldMapScene.h"
#include "shops/DarkNetController.h"
#include "shops/LocalShopScene.h"
#include "shops/LocalShopsController.h"
#include "shops/ShopContextMenuController.h"

namespace pcw {

void RegisterShops(engine::Engine& engine) {
    engine::Engine::CurrentScope scope(engine);
    RegisterLocalShopScene(engine);
    RegisterDarkNet(engine);
    ShopContextMenuController::RegisterClips(engine);
    // The shops exist from the first room on, so their clocks run in every scene.
    MainRoomHooks::AddBuildStep("shops", [](const MainRoomParts&) { LocalShopsController::Ensure(); });
    WorldMapHooks::AddBuildStep("shops", [](const WorldMapParts& parts) {
        LocalShopsController::Ensure();
        AddShopMenuToWorldMap(parts);
    });
}

} // namespace pcw
