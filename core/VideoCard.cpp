#include "core/VideoCard.h"

#include "core/EnumController.h"
#include "core/HardWareDB.h"
#include "core/RarityColors.h"

namespace pcw {

using namespace item_detail;

std::string VideoCard::shortName() const {
    return manufacturer + " " + model;
}

std::string VideoCard::iconSprite() const {
    return IconPath("GPU", iconIndex, chipManufacturer);
}

engine::Color VideoCard::rarityColor() const {
    return RarityColors::ForRarity(rarity);
}

float VideoCard::GetPrice() const {
    return HardwareSellPrice(factoryPrice, wear);
}

std::optional<VideoCard> VideoCard::Find(std::string_view manufacturer, std::string_view chipManufacturer,
                                         std::string_view model) {
    // The log line names the board maker and the model, not the chip maker.
    return FindFirst(
        HardWareDB::videoCards,
        [&](const VideoCard& r) {
            return r.manufacturer == manufacturer && r.chipManufacturer == chipManufacturer &&
                   r.model == model;
        },
        manufacturer, model);
}

VideoCard VideoCard::Restore() const {
    auto found = Find(manufacturer, chipManufacturer, model);
    if (!found) return *this;
    found->hwHash = hwHash;
    found->wear = 100.0f;
    return std::move(*found);
}

VideoCard& VideoCard::CreateHWHash(const HashTaken& taken) {
    hwHash = NewItemHash(taken);
    return *this;
}

float VideoCard::GetBenchmarkEvaluation() const {
    float v = rating * 200.0f;
    v += wear;
    v += F(Div32(coreFrequency, 10));
    v += F(Div32(memoryFrequency, 50));
    v += F(Mul32(EnumNumber(gmType), 50));
    v += memorySize.ToGb().size * 100.0f;
    v += F(Mul32(MBWidth, 2));
    v += F(power);
    return v;
}

bool VideoCard::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilterWith(filter, [&](std::string_view key, std::string_view value) -> std::optional<bool> {
        if (key == HWFilter::MANUFACTURER) return value == manufacturer;
        if (key == HWFilter::MEMORYSIZE) {
            const auto size = FilterMemorySize(value);
            return size && *size == memorySize;
        }
        if (key == HWFilter::POWERCONNECTORS) {
            const auto p = EnumFromDisplayText<VCPower>(value);
            return p && *p == vcPower;
        }
        return std::nullopt;
    });
}

VideoCard VideoCard::GetNativeHW() const {
    auto found = Find(manufacturer, chipManufacturer, model);
    if (!found) return *this;
    return std::move(*found);
}

} // namespace pcw
