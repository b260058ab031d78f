#pragma once
// The colour of each rarity, as item buttons, cards and PCs show it: the table of the scene's
// colour source (the UI kit's GameController), or the authored values when none is registered;
// bounds-checked.
#include <array>
#include <vector>

#include "core/Enums.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace pcw {

// What the scene's controller offers so that the records can colour themselves without knowing
// the UI kit.
class RarityColorSource : public engine::Behaviour {
public:
    virtual const std::vector<engine::Color>& RarityTable() const = 0;
};

class RarityColors {
public:
    RarityColors() = delete;

    // Indexed by the Rarity number: Ancient, Normal, Rare, UnReal, Exclusive, Santa, Innovation.
    static constexpr std::array<engine::Color, 7> rarityColors{
        engine::Color::RGBA8(158, 158, 158), // Ancient: grey
        engine::Color::RGBA8(76, 175, 80),   // Normal: green
        engine::Color::RGBA8(33, 150, 243),  // Rare: blue
        engine::Color::RGBA8(156, 39, 176),  // UnReal: purple
        engine::Color::RGBA8(255, 193, 7),   // Exclusive: gold
        engine::Color::RGBA8(229, 57, 53),   // Santa: festive red
        engine::Color::RGBA8(0, 188, 212),   // Innovation: cyan
    };
    // For a number that is no rarity (stored and peer data can hold any integer).
    static constexpr engine::Color kFallback = engine::Color::RGBA8(158, 158, 158);

    // The registered source's table, else the authored one.
    static engine::Color ForRarity(Rarity rarity);
    // The first source registered in the run wins while it lives.
    static void Register(RarityColorSource* source);
    static RarityColorSource* Source();
};

} // namespace pcw
