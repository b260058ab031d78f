#include "core/Cooler.h"

#include <algorithm>

#include "core/HardWareDB.h"
#include "core/RarityColors.h"

namespace pcw {

using namespace item_detail;

std::string Cooler::shortName() const {
    return manufacturer + " " + model;
}

std::string Cooler::iconSprite() const {
    return IconPath("Cooler", iconIndex, manufacturer);
}

engine::Color Cooler::rarityColor() const {
    return RarityColors::ForRarity(rarity);
}

float Cooler::GetPrice() const {
    return HardwareSellPrice(factoryPrice, wear);
}

std::optional<Cooler> Cooler::Find(std::string_view manufacturer, std::string_view model) {
    return FindFirst(
        HardWareDB::Coolers,
        [&](const Cooler& r) { return r.manufacturer == manufacturer && r.model == model; }, manufacturer,
        model);
}

Cooler Cooler::Restore() const {
    auto found = Find(manufacturer, model);
    if (!found) return *this;
    found->hwHash = hwHash;
    found->wear = 100.0f;
    return std::move(*found);
}

Cooler& Cooler::CreateHWHash(const HashTaken& taken) {
    hwHash = NewItemHash(taken);
    return *this;
}

float Cooler::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    v += F(Mul32(maxCoolTDP, 2));
    v += F(Mul32(static_cast<int32_t>(suppSockets.size()), 20));
    return v;
}

bool Cooler::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilterWith(filter, [&](std::string_view key, std::string_view value) -> std::optional<bool> {
        if (key == HWFilter::MANUFACTURER) return value == manufacturer;
        if (key == HWFilter::COOLERTYPE) {
            const auto t = EnumFromDisplayText<CoolerType>(value);
            return t && *t == coolerType;
        }
        if (key == HWFilter::MAXCOOLINGTDP) {
            const auto watts = FilterInt(key, value);
            return watts && maxCoolTDP >= *watts;
        }
        return std::nullopt;
    });
}

std::string Cooler::GetSupportedSockets() const {
    std::string text;
    for (size_t i = 0; i < suppSockets.size(); ++i) {
        if (i > 0) text += ", ";
        // A number that is no member is written in decimal.
        if (const auto name = EnumMemberName(suppSockets[i]))
            text += *name;
        else
            text += std::to_string(EnumNumber(suppSockets[i]));
    }
    return text;
}

bool Cooler::SupportsSocket(Socket socket) const {
    return std::find(suppSockets.begin(), suppSockets.end(), socket) != suppSockets.end();
}

} // namespace pcw
