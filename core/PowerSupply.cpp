/*
 * Finds a power supply in the catalogue, scores it and matches it against a filter; both
 * ApplyFilter forms end in the one that takes picks.
 */
#include "core/PowerSupply.h"

namespace pcw {

using namespace item_detail;

std::optional<PowerSupply> PowerSupply::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<PowerSupply>::Catalogue(), manufacturer, model);
}

float PowerSupply::GetBenchmarkEvaluation() const {
    // Rating 4, wear 100, power 500, 4 SATA, 2 Molex, 1 PCIE_6_2 and both flags set give 800 + 100
    // + 500 + 800 + 40 + 300 + 600 = 3140.
    float v = rating * 200.0f;
    v += wear;
    v += F(power);
    v += F(Mul32(countOfSATA, 200));
    v += F(Mul32(countOfMolex, 20));
    v += F(Mul32(countOfPCIE_6_2, 300));
    v += F(overVP ? 300 : 0);
    v += F(shortCP ? 300 : 0);
    return v;
}

bool PowerSupply::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilter(HWFilterPicks(filter));
}

bool PowerSupply::ApplyFilter(const HWFilterPicks& picks) const {
    return ApplyFilterWith(picks,
                           [&](std::string_view key, const HWFilterPicks::Pick& pick) -> std::optional<bool> {
                               if (key == HWFilter::MANUFACTURER) return pick.text == manufacturer;
                               if (key == HWFilter::POWER) {
                                   // The wattage must match exactly, and a pick that yields no
                                   // number rejects the supply.
                                   const auto watts = pick.Int();
                                   return watts && *watts == power;
                               }
                               return std::nullopt;
                           });
}

} // namespace pcw
