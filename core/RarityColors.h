#pragma once
// The colour of each rarity, as item buttons, cards and PCs show it: the table of the scene's
// GameController (its authored values when no controller is registered), bounds-checked.
#include <array>

#include "core/Enums.h"
#include "engine/Color.h"

namespace pcw {

class RarityColors {
public:
    RarityColors() = delete;

    // Indexed by the Rarity number: Ancient, Normal, Rare, UnReal, Exclusive, Santa, Innovation.
    static const std::array<engine::Color, 7> rarityColors;
    // For a number that is no rarity (stored and peer data can hold any integer).
    static const engine::Color kFallback;

    static engine::Color ForRarity(Rarity rarity);
};

} // namespace pcw
