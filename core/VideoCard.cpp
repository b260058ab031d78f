/*
 * Looks video cards up in the catalogue, scores them and matches them against a filter. The lookup
 * needs board maker, chip maker and model to agree, and GetNativeHW uses it to get back to the
 * stock record. Both filter forms end in the one that takes picks, which answers key by key.
 */
#include "core/VideoCard.h"

#include "core/EnumController.h"

namespace pcw {

using namespace item_detail;

std::optional<VideoCard> VideoCard::Find(std::string_view manufacturer, std::string_view chipManufacturer,
                                         std::string_view model) {
    // The log line names the board maker and the model, not the chip maker.
    return FindFirst(
        ItemKind<VideoCard>::Catalogue(),
        [&](const VideoCard& r) {
            return r.manufacturer == manufacturer && r.chipManufacturer == chipManufacturer &&
                   r.model == model;
        },
        manufacturer, model);
}

float VideoCard::GetBenchmarkEvaluation() const {
    float v = rating * 200.0f;
    v += wear;
    // A core clock of 1500 adds 150 here, a memory clock of 7000 adds 140 on the next line, and 8
    // GB of memory adds 800 below.
    v += F(Div32(coreFrequency, 10));
    v += F(Div32(memoryFrequency, 50));
    v += F(Mul32(EnumNumber(gmType), 50));
    v += memorySize.ToGb().size * 100.0f;
    v += F(Mul32(MBWidth, 2));
    v += F(power);
    return v;
}

bool VideoCard::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilter(HWFilterPicks(filter));
}

bool VideoCard::ApplyFilter(const HWFilterPicks& picks) const {
    return ApplyFilterWith(picks,
                           [&](std::string_view key, const HWFilterPicks::Pick& pick) -> std::optional<bool> {
                               if (key == HWFilter::MANUFACTURER) return pick.text == manufacturer;
                               if (key == HWFilter::MEMORYSIZE) {
                                   // A pick that yields no size answers false, so it counts as a
                                   // mismatch and not as a missing condition.
                                   const auto size = pick.Memory();
                                   return size && *size == memorySize;
                               }
                               if (key == HWFilter::POWERCONNECTORS) {
                                   const auto p = pick.Member<VCPower>();
                                   return p && *p == vcPower;
                               }
                               // No value means this card has no answer of its own for the key,
                               // and leaves it to ApplyFilterWith.
                               return std::nullopt;
                           });
}

VideoCard VideoCard::GetNativeHW() const {
    return Find(manufacturer, chipManufacturer, model).value_or(*this);
}

} // namespace pcw
