// PC: prices, rating and wear, affordability, benchmark score, overclocking multiplier, BIOS defaults.
#include <cmath>

#include "core/AvarageValueCalculator.h"
#include "core/ItemCommon.h"
#include "core/PC.h"
#include "core/PCLot.h"
#include "core/PCParts.h"
#include "core/RarityColors.h"

namespace pcw {
namespace {

// Wear counts down from 100, and half of the price does not depend on it: a part of 200 is worth
// 200 at wear 100, 150 at 50 and 100 at 0.
float InstantValue(float factoryPrice, float wear) {
    return factoryPrice * (ClampedWear(wear) * 0.5f * 0.01f + 0.5f);
}

// The ratio of a BIOS clock to a part's clock, when both are real clocks: -1 marks a clock that may
// not be changed, and 0 or less below the line would divide by nothing.
void AddRatio(AvarageValueCalculator& average, int64_t biosClock, int64_t partClock) {
    // Skipping the pair leaves it out of the average altogether, rather than pulling the average
    // down as a ratio of 0 would.
    if (biosClock <= 0 || partClock <= 0) return;
    average.Add(static_cast<float>(biosClock) / static_cast<float>(partClock));
}

} // namespace

float PC::GetInstantlyPrice() const {
    float price = 0.0f;
    // Another order could change the last digits of the sum, and with them a lot's affordability
    // near a class bound.
    ForEachPart(*this, PartOrder::MemoryFirstCoolerBeforeSupply,
                [&](const auto& part) { price += InstantValue(part.factoryPrice, part.wear); });
    return price;
}

// Ignores wear, unlike the instant price, and walks the supply before the cooler, so the two sums
// round differently.
float PC::GetFactoryCost() const {
    float cost = 0.0f;
    ForEachPart(*this, PartOrder::MemoryFirst, [&](const auto& part) { cost += part.factoryPrice; });
    return cost;
}

namespace {

// Each part weighs one.
template <class Get> float AverageOverParts(const PC& pc, Get get) {
    // Four memory sticks therefore pull the average four times as hard as the single board does.
    AvarageValueCalculator average;
    ForEachPart(pc, PartOrder::Stored, [&](const auto& part) { average.Add(get(part)); });
    return average.Calculate();
}

} // namespace

float PC::GetRating() const {
    return AverageOverParts(*this, [](const auto& part) { return part.rating; });
}

float PC::GetWear() const {
    return AverageOverParts(*this, [](const auto& part) { return part.wear; });
}

engine::Color PC::GetRarityColor() const {
    if (auto* board = InstalledBoard()) return RarityColors::ForRarity(board->rarity);
    return RarityColors::kFallback;
}

// Tries out a price without making a lot, by the same formula as PCLot. At shop level 1, a PC
// worth 1000 is High at 1000 (1.05), Medium at 1250 (0.34) and Low at 2000 (0.03).
OwnShopProductAffordability PC::GetAffordabilityByPrice(float price) const {
    return PCLot::AffordabilityClass(
        PCLot::LotAffordability(GetInstantlyPrice(), price, OwnShopContext::Current().GetShopLevel()));
}

// Averages the ratios of BIOS clocks to the parts' own clocks; 1 means no change. A processor of
// 3600 set to 40 x 100 gives 1.11, and with memory at its stock clock the result is 1.06.
float PC::GetOveclockingPerfomanceMultiplier() const {
    const BIOS* settings = InstalledBIOS();
    if (!settings) return 1.0f;
    AvarageValueCalculator average;
    // 64-bit products: a stored multiplier and base clock can overflow 32 bits.
    if (auto* processor = InstalledCPU())
        AddRatio(average, int64_t{settings->cpuClockMultiplier} * int64_t{settings->cpuBaseClock},
                 processor->frequency);
    // The check is false for an empty list, which is what makes front() valid here and for the
    // cards below.
    if (RAMOverclockingAllowed()) AddRatio(average, settings->ramFrequency, RAMs.front().frequencyOfRAM);
    if (GPUOverclockingAllowed()) {
        // Core and memory clocks enter as two ratios, so the cards weigh twice as much as the
        // processor.
        AddRatio(average, settings->gpuFrequency, videoCards.front().coreFrequency);
        AddRatio(average, settings->gpuMemoryFrequency, videoCards.front().memoryFrequency);
    }
    // No usable pair of clocks means nothing to average, so the scores stay unscaled.
    if (average.count == 0.0f) return 1.0f;
    const float m = average.Calculate();
    return std::isfinite(m) ? m : 1.0f;
}

// The multiplier scales processor, memory and cards only. Missing parts leave their group at 0.
PCEvaluation PC::GetBenchmarkEvaluation() const {
    PCEvaluation e;
    const float m = GetOveclockingPerfomanceMultiplier();
    if (auto* board = InstalledBoard()) e.mb = board->GetBenchmarkEvaluation();
    const CPU* processor = InstalledCPU();
    if (processor) e.cpu = processor->GetBenchmarkEvaluation() * m;
    for (const RAM& stick : RAMs)
        e.ram += stick.GetBenchmarkEvaluation() * m;
    if (videoCards.empty()) {
        // Integrated graphics: 200, and 50 more per step of the chip's member number.
        if (processor) e.vc = static_cast<float>(static_cast<int64_t>(processor->integratedGPU) * 50 + 200);
    } else {
        // The first card counts in full and each further one by half: cards of 1000 and 800 with a
        // multiplier of 1.1 give 1100 + 440 = 1540.
        e.vc = videoCards.front().GetBenchmarkEvaluation() * m;
        for (size_t i = 1; i < videoCards.size(); ++i)
            e.vc += videoCards[i].GetBenchmarkEvaluation() * 0.5f * m;
    }
    for (const HDD& disk : HDDs)
        e.drives += disk.GetBenchmarkEvaluation();
    for (const SSD& disk : SSDs)
        e.drives += disk.GetBenchmarkEvaluation();
    if (auto* supply = InstalledPowerSupply()) e.ps = supply->GetBenchmarkEvaluation();
    if (auto* fan = InstalledCooler()) e.cool = fan->GetBenchmarkEvaluation();
    e.os = softWare.GetBenchmarkEvaluation();
    return e;
}

// One BIOS clock drives all sticks, so they must share one short name.
bool PC::RAMOverclockingAllowed() const {
    if (RAMs.empty()) return false;
    const std::string first = RAMs.front().shortName();
    for (size_t i = 1; i < RAMs.size(); ++i)
        if (RAMs[i].shortName() != first) return false;
    return true;
}

bool PC::GPUOverclockingAllowed() const {
    if (videoCards.empty()) return false;
    const std::string first = videoCards.front().shortName();
    for (size_t i = 1; i < videoCards.size(); ++i)
        if (videoCards[i].shortName() != first) return false;
    return true;
}

// Starts from a fresh record, so fields that the reset does not touch also lose their old values.
// Call it once the parts are in, because the defaults are read from them.
void PC::InitializeBIOS() {
    bios = BIOS();
    ResetBIOSToDefault();
}

void PC::ResetBIOSToDefault() {
    if (!bios) bios = BIOS();
    BIOS& b = *bios;
    b.cpuBaseClock = BIOS::kDefaultBaseClock;
    const CPU* processor = InstalledCPU();
    // The multiplier is a whole number, so a clock of 3650 gives 36 and the fraction is lost.
    b.cpuClockMultiplier = processor ? processor->frequency / 100 : 0;
    // Sticks that are mixed or absent get the mark that AddRatio skips, so memory then has no say
    // in the multiplier.
    b.ramFrequency = RAMOverclockingAllowed() ? RAMs.front().frequencyOfRAM : BIOS::kNotAllowed;
    const bool gpu = GPUOverclockingAllowed();
    b.gpuFrequency = gpu ? videoCards.front().coreFrequency : BIOS::kNotAllowed;
    b.gpuMemoryFrequency = gpu ? videoCards.front().memoryFrequency : BIOS::kNotAllowed;
    b.ThemeColor = std::string(BIOS::kDefaultThemeColor);
}

} // namespace pcw
