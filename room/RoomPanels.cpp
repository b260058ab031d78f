/*
 * Registration runs in three stages: each panel's RegisterTemplates, then the menu entries of this
 * engine's RoomMenus, and last a build step handed to MainRoomHooks. The menu callbacks and the
 * step are stored, so a panel is made on a tap and the counters appear when a room is built. A new
 * panel of the room joins the first stage and takes an entry or a line in the step if it needs
 * one.
 */
#include "room/RoomPanels.h"

#include "engine/Engine.h"
#include "room/AudioController.h"
#include "room/DisassembleController.h"
#include "room/GameRateController.h"
#include "room/GameSettingsController.h"
#include "room/InDevelopmentController.h"
#include "room/InformationPanelController.h"
#include "room/LevelUpController.h"
#include "room/MainRoomHooks.h"
#include "room/QualitySettings.h"
#include "room/RoomMenus.h"
#include "room/TestDataBaseController.h"
#include "room/UpgradeMonitorController.h"
#include "room/VisualStatsController.h"
#include "shell/LanguageTranslator.h"
#include "shell/PrefabsController.h"

namespace pcw {

void RegisterRoomPanels(engine::Engine& engine) {
    VisualStatsController::RegisterTemplates(engine);
    LevelUpController::RegisterTemplates(engine);
    DisassembleController::RegisterTemplates(engine);
    UpgradeMonitorController::RegisterTemplates(engine);
    InDevelopmentController::RegisterTemplates(engine);
    GameRateController::RegisterTemplates(engine);
    TestDataBaseController::RegisterTemplates(engine);

    RoomMenus& menus = RoomMenus::Of(engine);
    menus.AddMainMenuEntry({"InDevelopmentButton", "Soon", LanguageKey("mainMenuSoon"), 110,
                            [] { PrefabsController::InstantiateInDevelopmentPrefab(); }});
    menus.AddPCMenuEntry({"DisassembleButton", "Disassemble", LanguageKey("pcMenuDisassemble"), 50,
                          RoomMenus::OpenPCPanel(DisassembleController::kTemplate, true)});

    // The lambda captures nothing because it outlives this call; each build hands in its own
    // canvas, stats header and settings button through parts.
    MainRoomHooks::AddBuildStep("roomPanels", [](const MainRoomParts& parts) {
        // The music first: the settings switch it on when they start.
        AudioController::Create()->gameObject()->AddComponent<ApplicationTargetFramRate>();
        VisualStatsController::BuildCounters(parts.stats);
        InformationPanelController::Build(parts.canvas, parts.stats);
        GameSettingsController::Build(parts.canvas, parts.settingsButton);
    });
}

} // namespace pcw
