#pragma once
// Registers the game's scenes and templates with the engine.
namespace engine {
class Engine;
}

namespace pcw {

// The scene the program starts in: the loading scene.
constexpr int kStartScene = 0;
constexpr int kMainRoomScene = 1;
// The widget demo, kept for the engine's own checks.
constexpr int kDemoScene = 99;

void RegisterGame(engine::Engine& engine);

} // namespace pcw
