/*
 * Links the main menu to the online shop by template name: the entry's action opens kTemplate,
 * whose registration RegisterTemplates runs first on the same engine.
 */
#include "shops/OnlineShopRegistry.h"

#include "room/RoomMenus.h"
#include "shell/LanguageTranslator.h"
#include "shops/OnlineShopController.h"

namespace pcw {

void RegisterOnlineShop(engine::Engine& engine) {
    OnlineShopController::RegisterTemplates(engine);
    RoomMenus::Of(engine).AddMainMenuEntry({"OnlineShopButton", "Shop", LanguageKey("mainMenuOnlineShop"), 30,
                                            RoomMenus::OpenPanel(OnlineShopController::kTemplate)});
}

} // namespace pcw
