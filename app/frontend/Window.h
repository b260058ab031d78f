#pragma once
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
int RunWindow(engine::Engine& engine, ScriptRunner* script, ScriptActions& actions, const WindowOptions& options);

} // namespace app
