#pragma once
// A memory stick, as the catalogue and every inventory hold it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Fields.h"
#include "core/HWFilter.h"
#include "core/HWValueTypes.h"
#include "core/ItemCommon.h"
#include "core/ItemKinds.h"
#include "core/MemorySize.h"
#include "core/RarityColors.h"
#include "engine/Color.h"

namespace pcw {

struct RAM {
    std::string hwHash;
    int32_t prefabIndex = 0;
    int32_t iconIndex = 0;
    Rarity rarity = Rarity::Ancient;
    float rating = 0.0f;
    float factoryPrice = 0.0f;
    float wear = 0.0f;
    std::string manufacturer;
    std::string model;
    RAMType ramType = RAMType::DDR2;
    MemorySize sizeOfRAM;
    int32_t frequencyOfRAM = 0;
    int32_t FSB = 0;
    float voltage = 0.0f;
    Timings timings;

    PCW_FIELDS(RAM, hwHash, prefabIndex, iconIndex, rarity, rating, factoryPrice, wear, manufacturer, model,
               ramType, sizeOfRAM, frequencyOfRAM, FSB, voltage, timings)

    // Maker, type name and size: "Maker DDR4 16GB" (the model is not shown).
    std::string shortName() const;
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::HardwareSellPrice(factoryPrice, wear); }
    RAM Copy() const { return *this; }
    static std::optional<RAM> Find(std::string_view manufacturer, std::string_view model);
    // The catalogue's record of this model with this record's id and wear 100; this record itself when
    // the catalogue has no such model.
    RAM Restore() const { return RestoreFromCatalogue(*this, Find(manufacturer, model)); }
    RAM& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    float GetBenchmarkEvaluation() const;
    bool ApplyFilter(const HWFilter& filter) const;
    // The same with the filter's picks read once, for matching a whole list.
    bool ApplyFilter(const HWFilterPicks& picks) const;
};

struct RAMPattern {
    std::string model;
    RAM obj;

    PCW_FIELDS(RAMPattern, model, obj)
};

} // namespace pcw
