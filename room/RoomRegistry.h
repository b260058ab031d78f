#pragma once
// Registers the main room, its panels and the world map with the engine (called by RegisterGame),
// with the room's own menu entries (RoomMenus.h). Later subsystems register theirs the same way.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterRoom(engine::Engine& engine);

} // namespace pcw
