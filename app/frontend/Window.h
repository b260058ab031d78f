#pragma once
// The game's window: an SDL2 window whose size is the engine's screen, the mouse as the finger,
// the wheel for scrolling, Escape as the back key and text input for fields; each frame the
// engine's draw list is drawn by the Renderer, at most FrameRateCap frames a second.
#include <filesystem>
#include <optional>
#include <string>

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

// Frames a second the window keeps to: the display's refresh rate (60 when it tells none), or the
// game's target frame rate when one is set and lower; energy saving lowers it to 30, and a window
// that nobody sees (minimised, hidden) to 10.
int FrameRateCap(int displayHz, int targetFrameRate, bool energySaving, bool visible = true);

// Runs the game in a window until it is closed or the script ends; returns the exit code.
int RunWindow(engine::Engine& engine, ScriptRunner* script, ScriptActions& actions,
              const WindowOptions& options);

// Tells a player who started the game from the desktop (and sees no terminal) why it does not start:
// a message box, when the desktop can show one.
void ShowStartFailure(const std::string& text);

} // namespace app
