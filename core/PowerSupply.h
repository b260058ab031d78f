#pragma once
// A power supply, as the catalogue and every inventory hold it; also the supply built into a case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Fields.h"
#include "core/HWFilter.h"
#include "core/ItemCommon.h"
#include "core/ItemKinds.h"
#include "core/RarityColors.h"
#include "engine/Color.h"

namespace pcw {

struct PowerSupply {
    std::string hwHash;
    int32_t prefabIndex = 0;
    int32_t iconIndex = 0;
    Rarity rarity = Rarity::Ancient;
    float rating = 0.0f;
    float factoryPrice = 0.0f;
    float wear = 0.0f;
    std::string manufacturer;
    std::string model;
    int32_t power = 0;
    MBPower mbPower = MBPower::MBP_20;
    CPUPower cpuPower = CPUPower::CPUP_4;
    int32_t countOfSATA = 0;
    int32_t countOfMolex = 0;
    int32_t countOfPCIE_6_2 = 0;
    bool overVP = false;
    bool shortCP = false;

    PCW_FIELDS(PowerSupply, hwHash, prefabIndex, iconIndex, rarity, rating, factoryPrice, wear, manufacturer,
               model, power, mbPower, cpuPower, countOfSATA, countOfMolex, countOfPCIE_6_2, overVP, shortCP)

    std::string shortName() const { return manufacturer + " " + model; }
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::HardwareSellPrice(factoryPrice, wear); }
    PowerSupply Copy() const { return *this; }
    static std::optional<PowerSupply> Find(std::string_view manufacturer, std::string_view model);
    // The catalogue's record of this model with this record's id and wear 100; this record itself when
    // the catalogue has no such model.
    PowerSupply Restore() const { return RestoreFromCatalogue(*this, Find(manufacturer, model)); }
    PowerSupply& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    float GetBenchmarkEvaluation() const;
    bool ApplyFilter(const HWFilter& filter) const;
    // The same with the filter's picks read once, for matching a whole list.
    bool ApplyFilter(const HWFilterPicks& picks) const;
};

struct PowerSupplyPattern {
    std::string model;
    PowerSupply obj;

    PCW_FIELDS(PowerSupplyPattern, model, obj)
};

} // namespace pcw
