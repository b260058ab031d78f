#pragma once
// The item card's registration: its templates and clips, and the shell's opener (the disassembly
// list's taps) pointed at the card in the mode the caller asks for.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterItemCard(engine::Engine& engine);

} // namespace pcw
