#include "core/PCCase.h"

#include <algorithm>

namespace pcw {

using namespace item_detail;

std::optional<PCCase> PCCase::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<PCCase>::Catalogue(), manufacturer, model);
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
