#include "app/GameRegistry.h"

#include "app/DemoScene.h"
#include "engine/Engine.h"
#include "player/LoadingScene.h"
#include "shell/MainRoomScene.h"
#include "shell/ShellRegistry.h"
#include "shell/WorldMapScene.h"

namespace pcw {

void RegisterGame(engine::Engine& engine) {
    RegisterShell(engine);
    RegisterLoadingScene(engine);
    RegisterMainRoomScene(engine);
    RegisterWorldMapScene(engine);
    RegisterDemoScene(engine, kDemoScene);
}

} // namespace pcw
