/*
 * Hooks the economy screens into the engine and the room. Each panel has its templates registered
 * and then gets a main menu entry that opens it, while table mining and the mining farm register
 * themselves through their own functions. Two room hooks finish the work later: one tags the
 * orders button when the room is built, the other ensures the order service when it starts.
 */
#include "economy/EconomyRegistry.h"

#include "economy/ExchangingController.h"
#include "economy/MiningFarmScene.h"
#include "economy/OrderSystemController.h"
#include "economy/OrdersSystemHandler.h"
#include "economy/RoomUpgrade.h"
#include "economy/TableMining.h"
#include "engine/Engine.h"
#include "room/MainController.h"
#include "room/MainRoomHooks.h"
#include "room/RoomMenus.h"
#include "shell/LanguageTranslator.h"

namespace pcw {

void RegisterEconomy(engine::Engine& engine) {
    OrdersSystemHandler::RegisterTemplates(engine);
    OrderSystemController::RegisterTemplates(engine);
    RoomMenus::Of(engine).AddMainMenuEntry({MainController::kOrdersEntry, "Orders",
                                            LanguageKey("mainMenuOrders"), 20,
                                            [] { OrdersSystemHandler::Create(); }});
    // The button is found by the same constant that names the menu entry above, so both uses must
    // change together. A room without a main menu, or a menu without the button, is left untagged.
    MainRoomHooks::AddBuildStep("orders", [](const MainRoomParts& parts) {
        if (!parts.mainMenu) return;
        if (engine::GameObject* button = parts.mainMenu->Find(MainController::kOrdersEntry))
            button->tag = "MainMenuOrders";
    });
    ExchangingController::RegisterTemplates(engine);
    RoomMenus::Of(engine).AddMainMenuEntry({ExchangingController::kEntry, "Exchange",
                                            LanguageKey("mainMenuExchange"), 30,
                                            RoomMenus::OpenPanel(ExchangingController::kTemplate)});
    UpgradeRoomController::RegisterTemplates(engine);
    RoomMenus::Of(engine).AddMainMenuEntry({UpgradeRoomController::kEntry, "Room",
                                            LanguageKey("mainMenuRoomUpgrade"), 40,
                                            RoomMenus::OpenPanel(UpgradeRoomController::kTemplate)});
    RegisterTableMining(engine);
    RegisterMiningFarm(engine);
    MainRoomHooks::AddStartStep("orderArrivals", [] { OrderSystemController::Ensure(); });
}

} // namespace pcw
