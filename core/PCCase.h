#pragma once
// A PC case, as the catalogue and every inventory hold it. It may come with a power supply of its own;
// the PC takes its supply from its own slot, so the built-in one counts only on the card and in the
// case's value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "core/Fields.h"
#include "core/HWFilter.h"
#include "core/ItemCommon.h"
#include "core/ItemKinds.h"
#include "core/PowerSupply.h"
#include "core/RarityColors.h"
#include "engine/Color.h"

namespace pcw {

struct PCCase {
    std::string hwHash;
    int32_t prefabIndex = 0;
    int32_t iconIndex = 0;
    int32_t colorIndex = 0;
    Rarity rarity = Rarity::Ancient;
    float rating = 0.0f;
    float factoryPrice = 0.0f;
    float wear = 0.0f;
    std::string manufacturer;
    std::string model;
    std::vector<FormFactor> suppff;
    bool integratedPS = false;
    PowerSupply ps;
    PCCaseColor color = PCCaseColor::Red;

    PCW_FIELDS(PCCase, hwHash, prefabIndex, iconIndex, colorIndex, rarity, rating, factoryPrice, wear,
               manufacturer, model, suppff, integratedPS, ps, color)

    std::string shortName() const { return manufacturer + " " + model; }
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::HardwareSellPrice(factoryPrice, wear); }
    PCCase Copy() const { return *this; }
    static std::optional<PCCase> Find(std::string_view manufacturer, std::string_view model);
    // The catalogue's record of this model with this record's id and wear 100 (the chosen colour is not
    // carried over); this record itself when the catalogue has no such model.
    PCCase Restore() const { return RestoreFromCatalogue(*this, Find(manufacturer, model)); }
    PCCase& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    float GetBenchmarkEvaluation() const;
    bool ApplyFilter(const HWFilter& filter) const;
    // The same with the filter's picks read once, for matching a whole list.
    bool ApplyFilter(const HWFilterPicks& picks) const;
};

struct PCCasePattern {
    std::string model;
    PCCase obj;

    PCW_FIELDS(PCCasePattern, model, obj)
};

} // namespace pcw
