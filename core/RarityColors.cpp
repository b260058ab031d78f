#include "core/RarityColors.h"

#include <cstddef>

namespace pcw {

const std::array<engine::Color, 7> RarityColors::rarityColors = {
    engine::Color::RGBA8(158, 158, 158), // Ancient: grey
    engine::Color::RGBA8(76, 175, 80),   // Normal: green
    engine::Color::RGBA8(33, 150, 243),  // Rare: blue
    engine::Color::RGBA8(156, 39, 176),  // UnReal: purple
    engine::Color::RGBA8(255, 193, 7),   // Exclusive: gold
    engine::Color::RGBA8(229, 57, 53),   // Santa: red
    engine::Color::RGBA8(0, 188, 212),   // Innovation: cyan
};

const engine::Color RarityColors::kFallback = engine::Color::RGBA8(158, 158, 158);

engine::Color RarityColors::ForRarity(Rarity rarity) {
    const auto index = static_cast<long long>(rarity);
    if (index < 0 || index >= static_cast<long long>(rarityColors.size())) return kFallback;
    return rarityColors[static_cast<std::size_t>(index)];
}

} // namespace pcw
