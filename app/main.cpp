#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRegistry.h"
#include "app/ScriptRunner.h"
#include "app/frontend/Renderer.h"
#include "app/frontend/Window.h"
#include "core/CatalogueCache.h"
#include "core/GameSession.h"
#include "core/Random.h"
#include "engine/DataFolderLock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "player/DataBaseController.h"
#include "shell/DebugSettings.h"
#include "startup/LoadingScene.h"

int main(int argc, char** argv) {
    // Under a file-size limit a write past it would kill the game silently; ignored, the write fails
    // and is reported like any failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "pcworkshop: %s\n\n%s", error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("pcworkshop %s\n", PCW_VERSION);
        return 0;
    }

    std::optional<app::ScriptRunner> script;
    if (options->script) {
        script = app::ScriptRunner::Load(*options->script, error);
        if (!script) {
            std::fprintf(stderr, "pcworkshop: %s\n", error.c_str());
            return 2;
        }
    }

    // The hub reads the gateway's address with its other settings.
    if (options->cloud) ::setenv("PCW_CLOUD_URL", options->cloud->c_str(), 1);
    auto device = std::make_unique<engine::Device>();
    if (options->dataDir) device->SetDataFolder(*options->dataDir);
    const auto dataDir = device->DataFolder();
    // One copy per data folder, held for the whole run: two would overwrite each other's saves. Taken
    // before anything is written there, the log included.
    engine::DataFolderLock folderLock;
    std::string lockNote;
    const auto lock = folderLock.Acquire(dataDir / "pcworkshop.lock", &lockNote);
    if (lock == engine::DataFolderLock::Result::InUse) {
        const std::string text = "the data folder " + dataDir.string() +
                                 " is in use by another copy of the game" +
                                 (lockNote.empty() ? "" : " (" + lockNote + ")") +
                                 "; close that copy first, or start this one with another --data-dir";
        std::fprintf(stderr, "pcworkshop: %s\n", text.c_str());
        if (!options->headless) app::ShowStartFailure(text);
        return 1;
    }
    engine::Log::SetFile(dataDir / "pcworkshop.log");
    if (lock == engine::DataFolderLock::Result::Unavailable)
        engine::Log::Write("[DATA FOLDER] not locked (" + lockNote +
                           "); another copy could use it at the same time");

    if (options->seed) pcw::Random::Shared().Seed(*options->seed);

    engine::EngineOptions engineOptions;
    // Headless runs step fixed frames, so a script gives the same run every time.
    if (options->headless) engineOptions.frameClock = std::make_unique<engine::FixedStepClock>();
    int code = 0;
    {
        engine::Engine engine(std::move(engineOptions));
        engine.SetDevice(std::move(device));
        engine.SetStore(engine::OpenSqliteStore(dataDir / "store.db"));
        // Developer aids (GeneratePC and the like) are on only when the environment asks for them.
        pcw::DebugSettings::SetEnabled(pcw::DataBaseSettings::FromEnvironment().debug);
        pcw::RegisterGame(engine);
        // The catalogue as read is kept beside the saves, so a launch reads it without a parse.
        pcw::GameSession::Of(engine).Part<pcw::CatalogueCachePlace>().file = dataDir / "catalogue.cache";
        // The game's scenes need the player's record, which the loading scene brings in; the widget
        // demo needs none.
        const int scene = options->scene.value_or(pcw::kStartScene);
        const bool started = scene == pcw::kDemoScene ? engine.LoadSceneNow(scene)
                                                      : pcw::StartThroughLoadingScene(engine, scene);
        if (!started) {
            std::fprintf(stderr, "pcworkshop: no scene with build index %d\n", scene);
            return 2;
        }

        app::ObjectScriptActions actions(engine);
        app::ScriptRunner* runner = script ? &*script : nullptr;
        if (options->headless) {
            int64_t frames = 0;
            int64_t limit = options->frames.value_or(runner ? -1 : 1);
            while (true) {
                engine.Step();
                ++frames;
                if (runner) {
                    runner->Tick(engine, actions);
                    if (runner->finished()) break;
                }
                if (limit >= 0 && frames >= limit) break;
            }
            if (runner && !runner->error().empty()) {
                std::fprintf(stderr, "pcworkshop: %s\n", runner->error().c_str());
                code = 2;
            }
            if (options->screenshot) {
                // Drawn offscreen with the window's own drawing code.
                engine::DrawList frame;
                engine.BuildDrawList(frame);
                std::string why;
                if (!app::RenderToPng(frame, *options->screenshot, &why)) {
                    std::fprintf(stderr, "pcworkshop: cannot write the screenshot: %s\n", why.c_str());
                    if (code == 0) code = 1;
                }
            }
        } else {
            app::WindowOptions w;
            w.screenshot = options->screenshot;
            if (options->frames) w.frames = *options->frames;
            code = app::RunWindow(engine, runner, actions, w);
        }
        engine.store().Flush();
    }
    engine::Log::SetFile({});
    return code;
}
