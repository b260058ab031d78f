#pragma once
// The mining farm scene (build index 9): a dark server room whose furnishings grow with the farm's
// level, two rows of product boxes for the farm PCs' case models, the farm's panels over it, and
// the main-menu button that leads there. Back (and the back key) returns to the room.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterMiningFarm(engine::Engine& engine);

} // namespace pcw
