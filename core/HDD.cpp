/*
 * Looks up hard drives in the catalogue, scores them for benchmarks and hands filter checks to the
 * shared drive filter.
 */
#include "core/HDD.h"

namespace pcw {

using namespace item_detail;

std::optional<HDD> HDD::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<HDD>::Catalogue(), manufacturer, model);
}

float HDD::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    // 1000 GB adds 100 points, as much as 10 points of rating.
    v += size.ToGb().size / 10.0f;
    v += F(Div32(RPMSpindle, 50));
    return v;
}

bool HDD::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilter(HWFilterPicks(filter));
}

bool HDD::ApplyFilter(const HWFilterPicks& picks) const {
    return ApplyDriveFilter(picks, manufacturer, size);
}

} // namespace pcw
