#pragma once
// Registers the online shop: its panel template and the main menu's shop button.
namespace engine {
class Engine;
}

namespace pcw {

void RegisterOnlineShop(engine::Engine& engine);

} // namespace pcw
