#include "core/RAM.h"

#include "core/HardWareDB.h"
#include "core/RarityColors.h"

namespace pcw {

using namespace item_detail;

std::string RAM::shortName() const {
    // Member names, not display texts; a number that is no member shows as that number.
    return manufacturer + " " + SupportedRAMType(ramType).ToString() + " " + sizeOfRAM.ToGb().ToString();
}

std::string RAM::iconSprite() const {
    return IconPath("RAM", iconIndex, manufacturer);
}

engine::Color RAM::rarityColor() const {
    return RarityColors::ForRarity(rarity);
}

float RAM::GetPrice() const {
    return HardwareSellPrice(factoryPrice, wear);
}

std::optional<RAM> RAM::Find(std::string_view manufacturer, std::string_view model) {
    return FindFirst(
        HardWareDB::RAMs, [&](const RAM& r) { return r.manufacturer == manufacturer && r.model == model; },
        manufacturer, model);
}

RAM RAM::Restore() const {
    auto found = Find(manufacturer, model);
    if (!found) return *this;
    found->hwHash = hwHash;
    found->wear = 100.0f;
    return std::move(*found);
}

RAM& RAM::CreateHWHash(const HashTaken& taken) {
    hwHash = NewItemHash(taken);
    return *this;
}

float RAM::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    v += F(Mul32(EnumNumber(ramType), 100));
    v += sizeOfRAM.ToGb().size * 40.0f;
    v += F(Div32(frequencyOfRAM, 20));
    v += F(Div32(FSB, 150));
    return v;
}

bool RAM::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilterWith(filter, [&](std::string_view key, std::string_view value) -> std::optional<bool> {
        if (key == HWFilter::MANUFACTURER) return value == manufacturer;
        if (key == HWFilter::RAMTYPE) {
            const auto t = RAMTypeFromName(value);
            return t && *t == ramType;
        }
        if (key == HWFilter::MEMORYSIZE) {
            const auto size = FilterMemorySize(value);
            return size && *size == sizeOfRAM;
        }
        return std::nullopt;
    });
}

} // namespace pcw
