/*
 * Finds solid-state drives in the catalogue, scores them and passes filtering on to
 * ApplyDriveFilter with the maker and size.
 */
#include "core/SSD.h"

namespace pcw {

using namespace item_detail;

std::optional<SSD> SSD::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<SSD>::Catalogue(), manufacturer, model);
}

float SSD::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    v += size.ToGb().size / 3.0f;
    // The added 1 lets a type numbered 0 still earn 60; number 2 earns 180.
    v += F(Mul32(Add32(EnumNumber(ssdMemoryType), 1), 60));
    return v;
}

bool SSD::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilter(HWFilterPicks(filter));
}

bool SSD::ApplyFilter(const HWFilterPicks& picks) const {
    return ApplyDriveFilter(picks, manufacturer, size);
}

} // namespace pcw
