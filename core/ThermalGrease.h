#pragma once
// Thermal paste: an item of its own in the inventory, and the paste spread on a processor. A processor
// without paste holds the empty record (all fields at their defaults, value 0).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Fields.h"
#include "core/ItemCommon.h"
#include "core/ItemKinds.h"
#include "core/RarityColors.h"
#include "engine/Color.h"

namespace pcw {

struct ThermalGrease {
    std::string hwHash;
    int32_t prefabIndex = 0;
    int32_t iconIndex = 0;
    Rarity rarity = Rarity::Ancient;
    float rating = 0.0f;
    float factoryPrice = 0.0f;
    float wear = 0.0f;
    std::string manufacturer;
    std::string model;
    float thermCond = 0.0f;

    PCW_FIELDS(ThermalGrease, hwHash, prefabIndex, iconIndex, rarity, rating, factoryPrice, wear,
               manufacturer, model, thermCond)

    std::string shortName() const { return manufacturer + " " + model; }
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::HardwareSellPrice(factoryPrice, wear); }
    ThermalGrease Copy() const { return *this; }
    static std::optional<ThermalGrease> Find(std::string_view manufacturer, std::string_view model);
    // The catalogue's record of this model with this record's id and wear 100; this record itself when
    // the catalogue has no such model.
    ThermalGrease Restore() const { return RestoreFromCatalogue(*this, Find(manufacturer, model)); }
    ThermalGrease& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    // No wear term.
    float GetBenchmarkEvaluation() const;
};

struct ThermalGreasePattern {
    std::string model;
    ThermalGrease obj;

    PCW_FIELDS(ThermalGreasePattern, model, obj)
};

} // namespace pcw
