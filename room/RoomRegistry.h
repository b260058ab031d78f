#pragma once
// Registers the main room, its panels and the world map with the engine (called by RegisterGame).
namespace engine {
class Engine;
}

namespace pcw {

void RegisterRoom(engine::Engine& engine);

} // namespace pcw
