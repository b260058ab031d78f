#include "shell/ShellRegistry.h"

#include "engine/Engine.h"
#include "shell/GameController.h"
#include "shell/Notifications.h"

namespace pcw {

void RegisterShell(engine::Engine& engine) {
    Notifications::RegisterTemplates(engine);
    GameController::RegisterTemplates(engine);
}

} // namespace pcw
