#pragma once
// Registers the shell's templates and clips with the engine (called by RegisterGame), the back key,
// and the popup that tells the player a save failed (SaveNotice).
namespace engine {
class Engine;
}

namespace pcw {

void RegisterShell(engine::Engine& engine);

} // namespace pcw
