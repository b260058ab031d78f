/*
 * Registers the templates of the room's panels right away and queues a build step for the pieces
 * that stand in the room itself. That step works only from the canvas, stats and settings button
 * the main room hands it.
 */
#include "shell/RoomPanels.h"

#include "engine/Engine.h"
#include "shell/AudioController.h"
#include "shell/DisassembleController.h"
#include "shell/GameRateController.h"
#include "shell/GameSettingsController.h"
#include "shell/InDevelopmentController.h"
#include "shell/InformationPanelController.h"
#include "shell/LevelUpController.h"
#include "shell/MainRoomScene.h"
#include "shell/QualitySettings.h"
#include "shell/UpgradeMonitorController.h"
#include "shell/VisualStatsController.h"

namespace pcw {

void RegisterRoomPanels(engine::Engine& engine) {
    VisualStatsController::RegisterTemplates(engine);
    LevelUpController::RegisterTemplates(engine);
    DisassembleController::RegisterTemplates(engine);
    UpgradeMonitorController::RegisterTemplates(engine);
    InDevelopmentController::RegisterTemplates(engine);
    GameRateController::RegisterTemplates(engine);

    // The lambda captures nothing, so it holds no pointer into a room that may be gone when it
    // runs.
    MainRoomHooks::AddBuildStep("roomPanels", [](const MainRoomParts& parts) {
        // The music first: the settings switch it on when they start.
        AudioController::Create()->gameObject()->AddComponent<ApplicationTargetFramRate>();
        VisualStatsController::BuildCounters(parts.stats);
        InformationPanelController::Build(parts.canvas, parts.stats);
        GameSettingsController::Build(parts.canvas, parts.settingsButton);
    });
}

} // namespace pcw
