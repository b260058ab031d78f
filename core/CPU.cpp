/*
 * Looks processors up in the catalogue, scores them and matches them against filters. The score is
 * a plain sum of terms, so a part with a zero field just lacks that term's points. Both filter
 * overloads end in the one that takes picks, where a lambda answers one key at a time for
 * ApplyFilterWith.
 */
#include "core/CPU.h"

#include "core/EnumController.h"

namespace pcw {

using namespace item_detail;

std::optional<CPU> CPU::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<CPU>::Catalogue(), manufacturer, model);
}

float CPU::GetBenchmarkEvaluation() const {
    float v = rating * 10.0f;
    v += wear;
    // The paste counts in proportion to the area it covers; with an area of 0 it adds nothing.
    v += thermalGreaseArea * thermalGrease.GetBenchmarkEvaluation();
    v += F(Mul32(countOfCores, 300));
    // Only threads beyond one per core count here: 8 cores with 16 threads get 2400 above and 8 *
    // 150 = 1200 from this line.
    v += F(Mul32(Sub32(countOfThreads, countOfCores), 150));
    v += F(Div32(frequency, 50));
    v += F(Div32(frequency_turboBoost, 100));
    // A process size of 0 has no term (the quotient has no value).
    v += F(Div32(1000, lithography));
    v += l1Cache.ToKb().size / 150.0f;
    v += maxSupportedMemorySize.ToGb().size;
    v += maxSupportedDDR2Frequency / 100.0f;
    v += maxSupportedDDR3Frequency / 100.0f;
    v += maxSupportedDDR4Frequency / 100.0f;
    v += F(Mul32(countRAMChannels, 100));
    v += F(integratedGPU != IntegratedGPU::none ? 100 : 0);
    return v;
}

bool CPU::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilter(HWFilterPicks(filter));
}

bool CPU::ApplyFilter(const HWFilterPicks& picks) const {
    return ApplyFilterWith(picks,
                           [&](std::string_view key, const HWFilterPicks::Pick& pick) -> std::optional<bool> {
                               if (key == HWFilter::MANUFACTURER) return pick.text == manufacturer;
                               if (key == HWFilter::SOCKET) {
                                   // A pick that names no member of the enum matches no processor.
                                   const auto s = pick.Member<Socket>();
                                   return s && *s == socket;
                               }
                               if (key == HWFilter::COUNTCORES) {
                                   const auto n = pick.Int();
                                   return n && *n == countOfCores;
                               }
                               if (key == HWFilter::IGPU) {
                                   const auto g = pick.Member<IntegratedGPU>();
                                   return g && *g == integratedGPU;
                               }
                               // No value, unlike false, says that this kind has no rule for the
                               // key.
                               return std::nullopt;
                           });
}

CPU CPU::GetNativeHW() const {
    return Find(manufacturer, model).value_or(*this);
}

std::string CPU::SocketName() const {
    return EnumController::EnumToString(socket);
}

} // namespace pcw
