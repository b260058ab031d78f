#pragma once
// The game's window: an SDL2 window whose size is the engine's screen, the mouse as the finger,
// the wheel for scrolling, Escape as the back key and text input for fields; each frame the
// engine's draw list is drawn by the Renderer at about 60 frames a second.
#include <filesystem>
#include <optional>

namespace engine {
class Engine;
}
namespace app {
class ScriptRunner;
class ScriptActions;

struct WindowOptions {
    std::optional<std::filesystem::path> screenshot;
    std::optional<long long> frames;
};

// Runs the game in a window until it is closed or the script ends; returns the exit code.
int RunWindow(engine::Engine& engine, ScriptRunner* script, ScriptActions& actions,
              const WindowOptions& options);

} // namespace app
