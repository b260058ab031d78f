#pragma once
// Registers the main room's own panels and header parts: the stat counters and their icons, the
// information panel, the level-up, disassembly, monitor upgrade, in-development and rating panels,
// and the settings panel with the background music. The counters, the information panel, the
// settings and the music are added to every build of the room scene through MainRoomHooks; the
// in-development panel's main-menu button and the disassembly's PC action are entries of RoomMenus.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterRoomPanels(engine::Engine& engine);

} // namespace pcw
