/*
 * Ties the workshop to the main room: registration adds its scene, its templates and one entry in
 * each of two room menus, whose callbacks open the workshop. The callbacks hand over through
 * BuildingController's session-wide mode and PC index, which its Start reads once the scene runs.
 */
#include "assembly/AssemblyRegistry.h"

#include "assembly/BuildingController.h"
#include "assembly/BuildingExceptionPanel.h"
#include "assembly/WorkshopScene.h"
#include "engine/Engine.h"
#include "room/MainController.h"
#include "room/RoomMenus.h"
#include "shell/LanguageTranslator.h"
#include "shell/PopupDialog.h"
#include "shell/RayCastController.h"

namespace pcw {

void CreateNewPC() {
    BuildingController::buildingMode() = BuildingMode::Builder;
    engine::Engine::Current().LoadScene(BuildingController::kBuildIndex);
    RayCastController::EnableRayCasts();
}

void EditActivePC(int activePCIndex) {
    // A PC that mines keeps its cards until the mining is stopped and paid out.
    const std::vector<PC>* pcs = MainController::PlayerPCs();
    // Only a mining PC is refused here. A missing record or an index outside the list goes on to
    // the workshop, whose Start logs it and returns to the room.
    if (pcs && activePCIndex >= 0 && activePCIndex < static_cast<int>(pcs->size()) &&
        (*pcs)[static_cast<size_t>(activePCIndex)].miningInfo.active) {
        PopupDialog::Show(PopupType::Error, LanguageTranslator::TranslateByKey("popupErrorStopMining"));
        return;
    }
    // The index counts only in Editor mode, so CreateNewPC can leave an old one standing.
    BuildingController::EditoringPCIndex() = activePCIndex;
    BuildingController::buildingMode() = BuildingMode::Editor;
    engine::Engine::Current().LoadScene(BuildingController::kBuildIndex);
    RayCastController::EnableRayCasts();
}

void RegisterAssembly(engine::Engine& engine) {
    RegisterWorkshopScene(engine);
    BuildingExceptionPanel::RegisterTemplates(engine);
    RoomMenus& menus = RoomMenus::Of(engine);
    menus.AddMainMenuEntry(
        {"BuildPCButton", "Build PC", LanguageKey("mainMenuBuildPC"), 10, [] { CreateNewPC(); }});
    menus.AddPCMenuEntry({"UpgradeButton", "Upgrade", LanguageKey("pcMenuUpgrade"), 10,
                          [](int pcIndex) { EditActivePC(pcIndex); }});
}

} // namespace pcw
