#pragma once
// A processor, as the catalogue and every inventory hold it; the owned item carries its current
// (possibly overclocked) clocks and the paste spread on it.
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
#include "core/ThermalGrease.h"
#include "engine/Color.h"

namespace pcw {

struct CPU {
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
    int32_t countOfCores = 0;
    int32_t countOfThreads = 0;
    Socket socket = Socket::LGA775;
    int32_t frequency = 0;
    int32_t frequency_turboBoost = 0;
    int32_t lithography = 0;
    MemorySize l1Cache;
    int32_t TDP = 0;
    float maxTemperature = 0.0f;
    SupportedRAMType supportedRAM;
    MemorySize maxSupportedMemorySize;
    float maxSupportedDDR2Frequency = 0.0f;
    float maxSupportedDDR3Frequency = 0.0f;
    float maxSupportedDDR4Frequency = 0.0f;
    int32_t countRAMChannels = 0;
    IntegratedGPU integratedGPU = IntegratedGPU::none;
    ThermalGrease thermalGrease;
    float thermalGreaseArea = 0.0f;

    PCW_FIELDS(CPU, hwHash, prefabIndex, iconIndex, purpose, rarity, rating, factoryPrice, wear, manufacturer,
               model, countOfCores, countOfThreads, socket, frequency, frequency_turboBoost, lithography,
               l1Cache, TDP, maxTemperature, supportedRAM, maxSupportedMemorySize, maxSupportedDDR2Frequency,
               maxSupportedDDR3Frequency, maxSupportedDDR4Frequency, countRAMChannels, integratedGPU,
               thermalGrease, thermalGreaseArea)

    std::string shortName() const { return manufacturer + " " + model; }
    std::string iconSprite() const { return KindIconSprite(*this); }
    engine::Color rarityColor() const { return RarityColors::ForRarity(rarity); }
    float GetPrice() const { return item_detail::HardwareSellPrice(factoryPrice, wear); }
    CPU Copy() const { return *this; }
    static std::optional<CPU> Find(std::string_view manufacturer, std::string_view model);
    // The catalogue's record of this model with this record's id and wear 100 (paste and clocks are not
    // carried over); this record itself when the catalogue has no such model.
    CPU Restore() const { return RestoreFromCatalogue(*this, Find(manufacturer, model)); }
    CPU& CreateHWHash(const HashTaken& taken = {}) { return CreateHWHashFor(*this, taken); }
    float GetBenchmarkEvaluation() const;
    bool ApplyFilter(const HWFilter& filter) const;
    // The same with the filter's picks read once, for matching a whole list.
    bool ApplyFilter(const HWFilterPicks& picks) const;
    // The stock catalogue copy of this model (its clocks are the stock clocks); this record itself
    // when the catalogue has no such model.
    CPU GetNativeHW() const;

    // Display text of the socket.
    std::string SocketName() const;
};

struct CPUPattern {
    std::string model;
    CPU obj;

    PCW_FIELDS(CPUPattern, model, obj)
};

} // namespace pcw
