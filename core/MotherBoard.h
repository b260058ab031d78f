#pragma once
// A motherboard, as the catalogue and every inventory hold it.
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

struct MotherBoard {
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
    Socket socket = Socket::LGA775;
    FormFactor ff = FormFactor::FF_1_8;
    SupportedRAMType ramType;
    MemorySize maxSizeRAM;
    Slots slots;
    MBPower mbPower = MBPower::MBP_20;
    CPUPower cpuPower = CPUPower::CPUP_4;
    Chipset chipset = Chipset::AMD760G;
    int32_t countRAM = 0;
    int32_t maxFreqRAM = 0;
    int32_t sataC = 0;
    int32_t M2C = 0;
    bool SLI_CF = false;
    bool RAID = false;

    PCW_FIELDS(MotherBoard, hwHash, prefabIndex, iconIndex, purpose, rarity, rating, factoryPrice, wear,
               manufacturer, model, socket, ff, ramType, maxSizeRAM, slots, mbPower, cpuPower, chipset,
               countRAM, maxFreqRAM, sataC, M2C, SLI_CF, RAID)

    std::string shortName() const { return manufacturer + " " + model; }
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::HardwareSellPrice(factoryPrice, wear); }
    MotherBoard Copy() const { return *this; }
    static std::optional<MotherBoard> Find(std::string_view manufacturer, std::string_view model);
    // The catalogue's record of this model with this record's id and wear 100; this record itself when
    // the catalogue has no such model.
    MotherBoard Restore() const { return RestoreFromCatalogue(*this, Find(manufacturer, model)); }
    MotherBoard& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    float GetBenchmarkEvaluation() const;
    bool ApplyFilter(const HWFilter& filter) const;
    // The same with the filter's picks read once, for matching a whole list.
    bool ApplyFilter(const HWFilterPicks& picks) const;

    // Display text of the socket.
    std::string SocketName() const;
    // The connectors as the building messages name them ("20+4 pin", "8 pin").
    std::string MBPowerPinText() const;
    std::string CPUPowerPinText() const;
};

struct MotherBoardPattern {
    std::string model;
    MotherBoard obj;

    PCW_FIELDS(MotherBoardPattern, model, obj)
};

} // namespace pcw
