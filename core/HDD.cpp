#include "core/HDD.h"

#include "core/HardWareDB.h"
#include "core/RarityColors.h"

namespace pcw {

using namespace item_detail;

std::string HDD::shortName() const {
    return manufacturer + " " + model;
}

std::string HDD::iconSprite() const {
    return IconPath("HDD", iconIndex, manufacturer);
}

engine::Color HDD::rarityColor() const {
    return RarityColors::ForRarity(rarity);
}

float HDD::GetPrice() const {
    return HardwareSellPrice(factoryPrice, wear);
}

std::optional<HDD> HDD::Find(std::string_view manufacturer, std::string_view model) {
    return FindFirst(
        HardWareDB::HDDs, [&](const HDD& r) { return r.manufacturer == manufacturer && r.model == model; },
        manufacturer, model);
}

HDD HDD::Restore() const {
    auto found = Find(manufacturer, model);
    if (!found) return *this;
    found->hwHash = hwHash;
    found->wear = 100.0f;
    return std::move(*found);
}

HDD& HDD::CreateHWHash(const HashTaken& taken) {
    hwHash = NewItemHash(taken);
    return *this;
}

float HDD::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    v += size.ToGb().size / 10.0f;
    v += F(Div32(RPMSpindle, 50));
    return v;
}

bool HDD::ApplyFilter(const HWFilter& filter) const {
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
