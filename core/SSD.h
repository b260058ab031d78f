#pragma once
// A solid-state drive, as the catalogue and every inventory hold it. One with the M2 interface takes
// an M.2 slot of the board instead of a SATA port.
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

struct SSD {
    std::string hwHash;
    int32_t prefabIndex = 0;
    int32_t iconIndex = 0;
    Rarity rarity = Rarity::Ancient;
    float rating = 0.0f;
    float factoryPrice = 0.0f;
    float wear = 0.0f;
    std::string manufacturer;
    std::string model;
    CInterface cInterface = CInterface::PCI;
    MemorySize size;
    SSDMemoryType ssdMemoryType = SSDMemoryType::TLC;
    FormFactor formFactor = FormFactor::FF_1_8;

    PCW_FIELDS(SSD, hwHash, prefabIndex, iconIndex, rarity, rating, factoryPrice, wear, manufacturer, model,
               cInterface, size, ssdMemoryType, formFactor)

    std::string shortName() const { return manufacturer + " " + model; }
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::HardwareSellPrice(factoryPrice, wear); }
    SSD Copy() const { return *this; }
    static std::optional<SSD> Find(std::string_view manufacturer, std::string_view model);
    // The catalogue's record of this model with this record's id and wear 100; this record itself when
    // the catalogue has no such model.
    SSD Restore() const { return RestoreFromCatalogue(*this, Find(manufacturer, model)); }
    SSD& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    float GetBenchmarkEvaluation() const;
    bool ApplyFilter(const HWFilter& filter) const;
    // The same with the filter's picks read once, for matching a whole list.
    bool ApplyFilter(const HWFilterPicks& picks) const;
};

struct SSDPattern {
    std::string model;
    SSD obj;

    PCW_FIELDS(SSDPattern, model, obj)
};

} // namespace pcw
