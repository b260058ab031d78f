#pragma once
// Registers the prize and event screens: for now the ad bonus panel, offered by the orders.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterEvents(engine::Engine& engine);

} // namespace pcw
