#pragma once
// Sound through SDL2_mixer for the window.
namespace engine {
class Engine;
}

namespace app {

// Opens the sound device and plays the engine's audio on it. False (the engine stays silent,
// with a log line) when there is no device.
bool InstallMixerAudio(engine::Engine& engine);
// Back to silent audio with the device closed; call before SDL_Quit.
void RemoveMixerAudio(engine::Engine& engine);

} // namespace app
