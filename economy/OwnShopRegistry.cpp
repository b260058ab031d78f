/*
 * Makes three registrations: the scene, the ad-upgrade panel, and a main menu entry whose scene
 * field holds the build index under which the scene is registered, which is what links the button
 * to it.
 */
#include "economy/OwnShopRegistry.h"

#include "economy/OwnShopController.h"
#include "economy/OwnShopFreeUpgrade.h"
#include "economy/OwnShopScene.h"
#include "room/RoomMenus.h"
#include "shell/LanguageTranslator.h"

namespace pcw {

void RegisterOwnShop(engine::Engine& engine) {
    RegisterOwnShopScene(engine);
    OwnShopFreeUpgradeController::RegisterTemplates(engine);
    MainMenuEntry entry{OwnShopController::kEntry, "My shop", LanguageKey("mainMenuMyShop"), 45};
    entry.scene = OwnShopController::kBuildIndex;
    RoomMenus::Of(engine).AddMainMenuEntry(std::move(entry));
}

} // namespace pcw
