/*
 * Looks coolers up in the catalogue, scores them, matches them against filters and answers which
 * sockets they fit. The score and both socket methods read the same list, so an empty one adds no
 * points, gives an empty text and supports no socket.
 */
#include "core/Cooler.h"

#include <algorithm>

namespace pcw {

using namespace item_detail;

std::optional<Cooler> Cooler::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<Cooler>::Catalogue(), manufacturer, model);
}

float Cooler::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    v += F(Mul32(maxCoolTDP, 2));
    // Each listed socket is worth 20 points: a cooler for 95 W with three sockets gets 190 from
    // the line above and 60 here.
    v += F(Mul32(static_cast<int32_t>(suppSockets.size()), 20));
    return v;
}

bool Cooler::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilter(HWFilterPicks(filter));
}

bool Cooler::ApplyFilter(const HWFilterPicks& picks) const {
    return ApplyFilterWith(picks,
                           [&](std::string_view key, const HWFilterPicks::Pick& pick) -> std::optional<bool> {
                               if (key == HWFilter::MANUFACTURER) return pick.text == manufacturer;
                               if (key == HWFilter::COOLERTYPE) {
                                   const auto t = pick.Member<CoolerType>();
                                   return t && *t == coolerType;
                               }
                               if (key == HWFilter::MAXCOOLINGTDP) {
                                   const auto watts = pick.Int();
                                   // The pick is a lower bound, not an exact value: 95 accepts a
                                   // cooler of 95 or 120 W and refuses one of 65. A pick that is
                                   // no number accepts none.
                                   return watts && maxCoolTDP >= *watts;
                               }
                               // Keys without a rule here are left to ApplyFilterWith.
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
    // Searched from the front, and a repeated socket does no harm here, though it would count
    // twice in the score.
    return std::find(suppSockets.begin(), suppSockets.end(), socket) != suppSockets.end();
}

} // namespace pcw
