#include "core/RarityColors.h"

#include "shell/GameController.h"

namespace pcw {

// The table lives with GameController (scene data); these name its authored values.
const std::array<engine::Color, 7> RarityColors::rarityColors = GameController::kRarityColors;

const engine::Color RarityColors::kFallback = GameController::kDefaultColor;

engine::Color RarityColors::ForRarity(Rarity rarity) {
    return GameController::RarityColor(rarity);
}

} // namespace pcw
