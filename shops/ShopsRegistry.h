#pragma once
// Registers the markets: the maker shop scene and its models, the shop menu on the world map, and
// the run's shops, made when the room or the map is built.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterShops(engine::Engine& engine);

} // namespace pcw
