#pragma once
// Registers the shell's templates and clips with the engine (called by RegisterGame), the back key,
// and the popups that tell the player a save failed and that saving works again (SaveNotice).
namespace engine {
class Engine;
}

namespace pcw {

void RegisterShell(engine::Engine& engine);

} // namespace pcw
