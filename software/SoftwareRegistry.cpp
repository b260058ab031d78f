#include "software/SoftwareRegistry.h"

#include "engine/Engine.h"
#include "room/RoomMenus.h"
#include "shell/LanguageTranslator.h"
#include "software/OverclockingController.h"
#include "software/SoftwareController.h"

namespace pcw {

void RegisterSoftware(engine::Engine& engine) {
    SoftwareController::RegisterTemplates(engine);
    // The run button places the monitor panel for the PC on the desk; it starts on the next frame.
    RoomMenus::Of(engine).AddPCMenuEntry({"RunButton", "Run", LanguageKey("pcMenuRun"), 10,
                                          RoomMenus::OpenPCPanel(SoftwareController::kTemplate, false)});
    RegisterOverclocking(engine);
}

} // namespace pcw
