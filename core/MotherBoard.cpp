/*
 * Gives a motherboard its catalogue lookup, benchmark score, shop filter test and display texts.
 * Both ApplyFilter forms end in the one taking HWFilterPicks, which hands ApplyFilterWith a
 * callback for the board's own keys. The two pin texts share PinText and differ only in the field
 * and prefix they pass.
 */
#include "core/MotherBoard.h"

#include "core/EnumController.h"

namespace pcw {
namespace {

using namespace item_detail;

// The member name without its prefix, "_" read as "+", then " pin". A number that is no member
// gives its display text instead of a cut-off name.
template <class E> std::string PinText(E value, std::string_view prefix) {
    const auto name = EnumMemberName(value);
    // The prefix is checked before it is cut, so a name that lacks it is shown by its display
    // text. With "MBP_", a name of the form MBP_a_b becomes "a+b pin".
    if (!name || name->size() < prefix.size() || name->substr(0, prefix.size()) != prefix)
        return EnumController::EnumToString(value);
    std::string text(name->substr(prefix.size()));
    for (char& c : text)
        if (c == '_') c = '+';
    return text + " pin";
}

} // namespace

std::optional<MotherBoard> MotherBoard::Find(std::string_view manufacturer, std::string_view model) {
    return FindByMakerAndModel(ItemKind<MotherBoard>::Catalogue(), manufacturer, model);
}

float MotherBoard::GetBenchmarkEvaluation() const {
    // A weighted sum in points: two PCIEx16 slots add 1000, four RAM places 1600 and a maxFreqRAM
    // of 3200 adds 64. Wear counts one to one, so the score changes as the board's wear does.
    float v = rating * 100.0f;
    v += wear;
    v += maxSizeRAM.ToGb().size * 10.0f;
    v += F(Mul32(slots.PCIEx16, 500));
    v += F(Mul32(countRAM, 400));
    v += F(Div32(maxFreqRAM, 50));
    v += F(Mul32(sataC, 200));
    v += F(Mul32(M2C, 250));
    v += F(SLI_CF ? 250 : 0);
    v += F(RAID ? 200 : 0);
    return v;
}

bool MotherBoard::ApplyFilter(const HWFilter& filter) const {
    return ApplyFilter(HWFilterPicks(filter));
}

bool MotherBoard::ApplyFilter(const HWFilterPicks& picks) const {
    return ApplyFilterWith(picks,
                           [&](std::string_view key, const HWFilterPicks::Pick& pick) -> std::optional<bool> {
                               if (key == HWFilter::MANUFACTURER) return pick.text == manufacturer;
                               if (key == HWFilter::SOCKET) {
                                   // A pick that names no member gives false here, a failed match,
                                   // and not the empty answer kept for keys this callback does not
                                   // handle.
                                   const auto s = pick.Member<Socket>();
                                   return s && *s == socket;
                               }
                               if (key == HWFilter::RAMTYPE) {
                                   // The board's own type only: a DDR3_4 board does not pass "DDR4".
                                   const auto t = pick.RAMTypeByName();
                                   return t && *t == ramType.value;
                               }
                               if (key == HWFilter::CHIPSET) {
                                   const auto c = pick.Member<Chipset>();
                                   return c && *c == chipset;
                               }
                               // Empty rather than false: the board has no rule of its own for
                               // this key, and the decision is left to ApplyFilterWith.
                               return std::nullopt;
                           });
}

std::string MotherBoard::SocketName() const {
    return EnumController::EnumToString(socket);
}

std::string MotherBoard::MBPowerPinText() const {
    return PinText(mbPower, "MBP_");
}

std::string MotherBoard::CPUPowerPinText() const {
    return PinText(cpuPower, "CPUP_");
}

} // namespace pcw
