/*
 * Names, finds, scores and filters memory sticks, with both ApplyFilter forms ending in the one
 * that takes picks.
 */
#include "core/RAM.h"

namespace pcw {

using namespace item_detail;

std::string RAM::shortName() const {
    // Member names, not display texts; a number that is no member shows as that number.
    return manufacturer + " " + SupportedRAMType(ramType).ToString() + " " + sizeOfRAM.ToGb().ToString();
}

std::optional<RAM> RAM::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<RAM>::Catalogue(), manufacturer, model);
}

float RAM::GetBenchmarkEvaluation() const {
    // Rating 5, wear 100, 16 GB, frequency 3200 and FSB 1500 give 50 + 100 + 640 + 160 + 10 = 960,
    // plus 100 times the type's enum number.
    float v = rating * 10.0f;
    v += wear;
    v += F(Mul32(EnumNumber(ramType), 100));
    v += sizeOfRAM.ToGb().size * 40.0f;
    v += F(Div32(frequencyOfRAM, 20));
    v += F(Div32(FSB, 150));
    return v;
}

bool RAM::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilter(HWFilterPicks(filter));
}

bool RAM::ApplyFilter(const HWFilterPicks& picks) const {
    return ApplyFilterWith(picks,
                           [&](std::string_view key, const HWFilterPicks::Pick& pick) -> std::optional<bool> {
                               if (key == HWFilter::MANUFACTURER) return pick.text == manufacturer;
                               if (key == HWFilter::RAMTYPE) {
                                   // A pick that yields no type rejects the stick instead of being
                                   // passed over; the memory size below is treated the same way.
                                   const auto t = pick.RAMTypeByName();
                                   return t && *t == ramType;
                               }
                               if (key == HWFilter::MEMORYSIZE) {
                                   const auto size = pick.Memory();
                                   return size && *size == sizeOfRAM;
                               }
                               // An empty result means this lambda has no verdict on the key,
                               // which differs from false, a mismatch.
                               return std::nullopt;
                           });
}

} // namespace pcw
