/*
 * Passes the engine to the register function of each part of the game in turn and keeps no state
 * of its own.
 */
#include "app/GameRegistry.h"

#include "app/DemoScene.h"
#include "assembly/AssemblyRegistry.h"
#include "economy/EconomyRegistry.h"
#include "economy/OwnShopRegistry.h"
#include "economy/SalesRegistry.h"
#include "engine/Engine.h"
#include "events/EventsRegistry.h"
#include "items_ui/ItemsUiRegistry.h"
#include "room/RoomRegistry.h"
#include "shell/ShellRegistry.h"
#include "shops/OnlineShopRegistry.h"
#include "shops/ShopsRegistry.h"
#include "software/SoftwareRegistry.h"
#include "startup/LoadingScene.h"

namespace pcw {

// A new part needs its call here for its scenes and templates to be known to the engine.
void RegisterGame(engine::Engine& engine) {
    RegisterShell(engine);
    RegisterLoadingScene(engine);
    RegisterRoom(engine);
    RegisterItemsUi(engine);
    RegisterAssembly(engine);
    RegisterSoftware(engine);
    RegisterEconomy(engine);
    RegisterSales(engine);
    RegisterOwnShop(engine);
    RegisterShops(engine);
    RegisterOnlineShop(engine);
    RegisterEvents(engine);
    // Index 99 keeps the demo apart from the start scene at 0 and the main room at 1.
    RegisterDemoScene(engine, kDemoScene);
}

} // namespace pcw
