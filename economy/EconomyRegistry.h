#pragma once
// Registers the orders, their arrival service and the mining figures with the engine: the orders
// panel and the arrival toast, the main menu's orders button, and the service made at each room
// start when the run has none.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterEconomy(engine::Engine& engine);

} // namespace pcw
