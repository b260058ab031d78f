/*
 * Finds a case in the catalogue by maker and model, scores it and matches it against a filter.
 */
#include "core/PCCase.h"

#include <algorithm>

namespace pcw {

using namespace item_detail;

std::optional<PCCase> PCCase::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<PCCase>::Catalogue(), manufacturer, model);
}

// Rating 4, wear 100, three form factors and a built-in supply give 40 + 100 + 45 + 15 = 200.
float PCCase::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    v += F(Mul32(static_cast<int32_t>(suppff.size()), 15));
    v += F(integratedPS ? 15 : 0);
    return v;
}

bool PCCase::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilter(HWFilterPicks(filter));
}

bool PCCase::ApplyFilter(const HWFilterPicks& picks) const {
    return ApplyFilterWith(picks,
                           [&](std::string_view key, const HWFilterPicks::Pick& pick) -> std::optional<bool> {
                               if (key == HWFilter::MANUFACTURER) return pick.text == manufacturer;
                               if (key == HWFilter::FORMFACTOR) {
                                   // A pick that yields no form factor fails the match instead of
                                   // being ignored.
                                   const auto ff = pick.Member<FormFactor>();
                                   return ff && std::find(suppff.begin(), suppff.end(), *ff) != suppff.end();
                               }
                               // No value means the key is not one of the case's own, which leaves
                               // it to ApplyFilterWith.
                               return std::nullopt;
                           });
}

} // namespace pcw
