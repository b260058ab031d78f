#include "economy/EconomyRegistry.h"

#include "economy/OrderSystemController.h"
#include "economy/OrdersSystemHandler.h"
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
    MainRoomHooks::AddBuildStep("orders", [](const MainRoomParts& parts) {
        if (!parts.mainMenu) return;
        if (engine::GameObject* button = parts.mainMenu->Find(MainController::kOrdersEntry))
            button->tag = "MainMenuOrders";
    });
    MainRoomHooks::AddStartStep("orderArrivals", [] { OrderSystemController::Ensure(); });
}

} // namespace pcw
