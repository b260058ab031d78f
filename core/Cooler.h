#pragma once
// A processor cooler, as the catalogue and every inventory hold it.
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
#include "core/RarityColors.h"
#include "engine/Color.h"

namespace pcw {

struct Cooler {
    std::string hwHash;
    int32_t prefabIndex = 0;
    int32_t iconIndex = 0;
    Rarity rarity = Rarity::Ancient;
    float rating = 0.0f;
    float factoryPrice = 0.0f;
    float wear = 0.0f;
    std::string manufacturer;
    std::string model;
    CoolerType coolerType = CoolerType::BoxCooler;
    int32_t maxCoolTDP = 0;
    std::vector<Socket> suppSockets;

    PCW_FIELDS(Cooler, hwHash, prefabIndex, iconIndex, rarity, rating, factoryPrice, wear, manufacturer,
               model, coolerType, maxCoolTDP, suppSockets)

    std::string shortName() const { return manufacturer + " " + model; }
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::HardwareSellPrice(factoryPrice, wear); }
    Cooler Copy() const { return *this; }
    static std::optional<Cooler> Find(std::string_view manufacturer, std::string_view model);
    // The catalogue's record of this model with this record's id and wear 100; this record itself when
    // the catalogue has no such model.
    Cooler Restore() const { return RestoreFromCatalogue(*this, Find(manufacturer, model)); }
    Cooler& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    float GetBenchmarkEvaluation() const;
    bool ApplyFilter(const HWFilter& filter) const;
    // The same with the filter's picks read once, for matching a whole list.
    bool ApplyFilter(const HWFilterPicks& picks) const;

    // Member names of the sockets in list order, joined with ", " ("LGA1151, AM4"); "" for none.
    std::string GetSupportedSockets() const;
    bool SupportsSocket(Socket socket) const;
};

struct CoolerPattern {
    std::string model;
    Cooler obj;

    PCW_FIELDS(CoolerPattern, model, obj)
};

} // namespace pcw
