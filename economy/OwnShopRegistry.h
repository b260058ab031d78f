#pragma once
// Registers the own shop: its scene, its templates and clips, the ad-upgrade panel, and the main
// menu's button that opens the scene.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterOwnShop(engine::Engine& engine);

} // namespace pcw
