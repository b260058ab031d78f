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
    // The scene the next load of the loading scene hands over to once the record is in (-1: the main
    // room); taken by that load, so a later one (after an account restore) goes to the room again.
    int sceneAfterLoading = -1;
};
LoadingSceneHub& LoadingSceneHubSetup();

// Starts the run at a scene other than the loading scene (--scene N): the loading scene runs first
// and hands over to it once the record is in, so that scene meets the player's record as the main
// room does. False when no scene has that build index.
bool StartThroughLoadingScene(engine::Engine& engine, int buildIndex);

// Registers the loading scene under build index 0, and the account panels (registration, privacy
// consent, account copy) with their clips.
void RegisterLoadingScene(engine::Engine& engine);

} // namespace pcw
