#pragma once
// The own shop's scene (build index 8): the shop drawn as shaded boxes (walls, two display tables
// with ten product boxes, furnishings shown one per level), its sign with the name and the logos,
// and the canvas with the promotion, setup and main views and the back button.
#include <string>

namespace engine {
class Engine;
}

namespace pcw {

constexpr int kOwnShopLogoCount = 8;
constexpr int kOwnShopBoxCount = 10;
constexpr int kOwnShopElementCount = 6;

// The case model template the shop shows for a case's model index.
std::string OwnShopPCTemplate(int model);
// The scene, its case models, the listing entries and the clips.
void RegisterOwnShopScene(engine::Engine& engine);

} // namespace pcw
