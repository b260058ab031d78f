#include "core/SSD.h"

#include "core/HardWareDB.h"
#include "core/RarityColors.h"

namespace pcw {

using namespace item_detail;

std::string SSD::shortName() const {
    return manufacturer + " " + model;
}

std::string SSD::iconSprite() const {
    return IconPath("SSD", iconIndex, manufacturer);
}

engine::Color SSD::rarityColor() const {
    return RarityColors::ForRarity(rarity);
}

float SSD::GetPrice() const {
    return HardwareSellPrice(factoryPrice, wear);
}

std::optional<SSD> SSD::Find(std::string_view manufacturer, std::string_view model) {
    return FindFirst(
        HardWareDB::SSDs, [&](const SSD& r) { return r.manufacturer == manufacturer && r.model == model; },
        manufacturer, model);
}

SSD SSD::Restore() const {
    auto found = Find(manufacturer, model);
    if (!found) return *this;
    found->hwHash = hwHash;
    found->wear = 100.0f;
    return std::move(*found);
}

SSD& SSD::CreateHWHash(const HashTaken& taken) {
    hwHash = NewItemHash(taken);
    return *this;
}

float SSD::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    v += size.ToGb().size / 3.0f;
    v += F(Mul32(Add32(EnumNumber(ssdMemoryType), 1), 60));
    return v;
}

bool SSD::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilterWith(filter, [&](std::string_view key, std::string_view value) -> std::optional<bool> {
        if (key == HWFilter::MANUFACTURER) return value == manufacturer;
        if (key == HWFilter::MEMORYSIZE) {
            const auto s = FilterMemorySize(value);
            return s && *s == size;
        }
        return std::nullopt;
    });
}

} // namespace pcw
