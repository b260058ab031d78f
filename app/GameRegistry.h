#pragma once
// Registers the game's scenes and templates with the engine.
namespace engine {
class Engine;
}

namespace pcw {

// The scene the program starts in.
constexpr int kStartScene = 0;

void RegisterGame(engine::Engine& engine);

} // namespace pcw
