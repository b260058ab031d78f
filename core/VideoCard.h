#pragma once
// A video card, as the catalogue and every inventory hold it; the owned item carries its current
// (possibly overclocked) clocks. Its catalogue key includes the chip maker.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "core/Fields.h"
#include "core/HWFilter.h"
#include "core/ItemCommon.h"
#include "core/ItemKinds.h"
#include "core/MemorySize.h"
#include "core/RarityColors.h"
#include "engine/Color.h"

namespace pcw {

struct VideoCard {
    std::string hwHash;
    int32_t prefabIndex = 0;
    int32_t iconIndex = 0;
    Purpose purpose = Purpose::Games;
    Rarity rarity = Rarity::Ancient;
    float rating = 0.0f;
    float factoryPrice = 0.0f;
    float wear = 0.0f;
    std::string manufacturer;
    std::string model;
    std::string chipManufacturer;
    int32_t coreFrequency = 0;
    int32_t memoryFrequency = 0;
    GMType gmType = GMType::GDDR2;
    MemorySize memorySize;
    int32_t MBWidth = 0;
    VCPower vcPower = VCPower::None;
    int32_t power = 0;

    PCW_FIELDS(VideoCard, hwHash, prefabIndex, iconIndex, purpose, rarity, rating, factoryPrice, wear,
               manufacturer, model, chipManufacturer, coreFrequency, memoryFrequency, gmType, memorySize,
               MBWidth, vcPower, power)

    std::string shortName() const { return manufacturer + " " + model; }
    // Named by the chip maker.
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::HardwareSellPrice(factoryPrice, wear); }
    VideoCard Copy() const { return *this; }
    static std::optional<VideoCard> Find(std::string_view manufacturer, std::string_view chipManufacturer,
                                         std::string_view model);
    // The catalogue's record of this model with this record's id and wear 100 (clocks are not carried
    // over); this record itself when the catalogue has no such model.
    VideoCard Restore() const {
        return RestoreFromCatalogue(*this, Find(manufacturer, chipManufacturer, model));
    }
    VideoCard& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    float GetBenchmarkEvaluation() const;
    bool ApplyFilter(const HWFilter& filter) const;
    // The same with the filter's picks read once, for matching a whole list.
    bool ApplyFilter(const HWFilterPicks& picks) const;
    // The stock catalogue copy of this model; this record itself when the catalogue has no such model.
    VideoCard GetNativeHW() const;
};

struct VideoCardPattern {
    std::string model;
    VideoCard obj;

    PCW_FIELDS(VideoCardPattern, model, obj)
};

} // namespace pcw
