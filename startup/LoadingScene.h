#pragma once
// The loading scene (build index 0): the database hub first, then the languages and the template
// registry, the loading screen with its registration panel, and the loader on its own canvas.
#include <functional>

#include "player/DataBaseController.h"

namespace engine {
class Engine;
}

namespace pcw {

constexpr int kLoadingScene = 0;

// What the loading scene hands its hub: the settings (unset: from the environment) and the
// services (each one left empty gets its default), kept for the run. Tests put their doubles here.
struct LoadingSceneHub {
    std::function<DataBaseSettings()> settings;
    DataBaseServices services;
};
LoadingSceneHub& LoadingSceneHubSetup();

// Registers the loading scene under build index 0, and the account panels (registration, privacy
// consent, account copy) with their clips.
void RegisterLoadingScene(engine::Engine& engine);

} // namespace pcw
