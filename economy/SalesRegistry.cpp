#include "economy/SalesRegistry.h"

#include "economy/OwnShopProcessController.h"
#include "economy/PCSelectController.h"
#include "economy/PCSellController.h"
#include "economy/SellPCController.h"
#include "room/MainRoomHooks.h"
#include "room/RoomMenus.h"
#include "shell/LanguageTranslator.h"

namespace pcw {

void RegisterSales(engine::Engine& engine) {
    SellPCController::RegisterTemplates(engine);
    PCSelectController::RegisterTemplates(engine);
    PCSellController::RegisterTemplates(engine);
    OwnShopProcessController::RegisterTemplates(engine);
    RoomMenus::Of(engine).AddPCMenuEntry({"SellButton", "Sell", LanguageKey("pcMenuSell"), 60,
                                          RoomMenus::OpenPCPanel(SellPCController::kTemplate, true)});
    // The room is where every run arrives; the buyer made with a later build of it removes itself.
    MainRoomHooks::AddBuildStep("ownShopBuyer",
                                [](const MainRoomParts&) { OwnShopProcessController::Create(); });
}

} // namespace pcw
