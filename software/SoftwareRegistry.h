#pragma once
namespace engine {
class Engine;
}

namespace pcw {

// The monitor panel's template and clips, and the PC menu's run button that opens it.
void RegisterSoftware(engine::Engine& engine);

} // namespace pcw
