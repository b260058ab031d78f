#include "core/ThermalGrease.h"

#include "core/HardWareDB.h"
#include "core/RarityColors.h"

namespace pcw {

using namespace item_detail;

std::string ThermalGrease::shortName() const {
    return manufacturer + " " + model;
}

std::string ThermalGrease::iconSprite() const {
    return IconPath("TG", iconIndex, manufacturer);
}

engine::Color ThermalGrease::rarityColor() const {
    return RarityColors::ForRarity(rarity);
}

float ThermalGrease::GetPrice() const {
    return HardwareSellPrice(factoryPrice, wear);
}

std::optional<ThermalGrease> ThermalGrease::Find(std::string_view manufacturer, std::string_view model) {
    return FindFirst(
        HardWareDB::ThermalGreases,
        [&](const ThermalGrease& r) { return r.manufacturer == manufacturer && r.model == model; },
        manufacturer, model);
}

ThermalGrease ThermalGrease::Restore() const {
    auto found = Find(manufacturer, model);
    if (!found) return *this;
    found->hwHash = hwHash;
    found->wear = 100.0f;
    return std::move(*found);
}

ThermalGrease& ThermalGrease::CreateHWHash(const HashTaken& taken) {
    hwHash = NewItemHash(taken);
    return *this;
}

float ThermalGrease::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += thermCond * 3.0f;
    return v;
}

} // namespace pcw
