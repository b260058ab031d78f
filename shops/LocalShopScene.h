#pragma once
// The maker shop scene (build index 6): a showroom wall with two shelves of product boxes, drawn as
// shaded boxes, and the screen's panels over it (back, the maker's logo, the counters, the restock
// clock and button, the player at the counter). The product models are templates per kind.
#include <string>

namespace engine {
class Engine;
}

namespace pcw {

constexpr int kShopBoxCount = 10;
constexpr int kShopModelVariants = 4;

// "ShopModel" + the kind's folder name + the model index, e.g. "ShopModelCPU2".
std::string ShopModelTemplate(int kindIndex, int variant);

void RegisterLocalShopScene(engine::Engine& engine);

} // namespace pcw
