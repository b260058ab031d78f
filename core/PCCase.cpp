#include "core/PCCase.h"

#include <algorithm>

#include "core/HardWareDB.h"
#include "core/RarityColors.h"

namespace pcw {

using namespace item_detail;

std::string PCCase::shortName() const {
    return manufacturer + " " + model;
}

std::string PCCase::iconSprite() const {
    return IconPath("CASE", iconIndex, manufacturer);
}

engine::Color PCCase::rarityColor() const {
    return RarityColors::ForRarity(rarity);
}

float PCCase::GetPrice() const {
    return HardwareSellPrice(factoryPrice, wear);
}

std::optional<PCCase> PCCase::Find(std::string_view manufacturer, std::string_view model) {
    return FindFirst(
        HardWareDB::PCCases,
        [&](const PCCase& r) { return r.manufacturer == manufacturer && r.model == model; }, manufacturer,
        model);
}

PCCase PCCase::Restore() const {
    auto found = Find(manufacturer, model);
    if (!found) return *this;
    found->hwHash = hwHash;
    found->wear = 100.0f;
    return std::move(*found);
}

PCCase& PCCase::CreateHWHash(const HashTaken& taken) {
    hwHash = NewItemHash(taken);
    return *this;
}

float PCCase::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    v += F(Mul32(static_cast<int32_t>(suppff.size()), 15));
    v += F(integratedPS ? 15 : 0);
    return v;
}

bool PCCase::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilterWith(filter, [&](std::string_view key, std::string_view value) -> std::optional<bool> {
        if (key == HWFilter::MANUFACTURER) return value == manufacturer;
        if (key == HWFilter::FORMFACTOR) {
            const auto ff = EnumFromDisplayText<FormFactor>(value);
            return ff && std::find(suppff.begin(), suppff.end(), *ff) != suppff.end();
        }
        return std::nullopt;
    });
}

} // namespace pcw
