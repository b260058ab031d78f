#pragma once
// Registers the item screens' templates and hooks with the engine.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterItemsUi(engine::Engine& engine);

} // namespace pcw
