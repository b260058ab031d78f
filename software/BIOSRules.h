#pragma once
// The BIOS screen's rules without a screen: reading the typed clocks, the limits that grow with the
// overclocking skill, the theme colour's text, what the screen shows of a PC, and the record writes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/BIOS.h"
#include "engine/Color.h"
#include "player/Command.h"

namespace pcw {

struct PC;

// The five fields as typed, in the order they are read.
struct BIOSInput {
    std::string cpuBaseClock, cpuClockMultiplier, ramFrequency, gpuFrequency, gpuMemoryFrequency;
};

struct BIOSClocks {
    int32_t cpuBaseClock = 0;
    int32_t cpuClockMultiplier = 0;
    int32_t ramFrequency = 0;
    int32_t gpuFrequency = 0;
    int32_t gpuMemoryFrequency = 0;
};

// A whole number with an optional sign; none for an empty text, a lone sign, any other character or a
// number past 32 bits.
std::optional<int32_t> ParseWholeNumber(std::string_view text);
// Every field a whole number, base clock and multiplier above 0 (two negatives would multiply to a
// clock that passes); none otherwise, so nothing is written from a set that does not read whole.
std::optional<BIOSClocks> ParseBIOSInput(const BIOSInput& input);

// F(min, max) = min + (max - min) x s, s the overclocking skill fraction.
struct LimitPair {
    float min = 1;
    float max = 1;
    float At(float s) const { return min + (max - min) * s; }
};
// At the first skill step a part takes about 7 % over its clock, at the last half as much again (the
// CPU), a third (the memory), 40 % (the GPU core) and 30 % (the GPU memory).
struct BIOSLimits {
    LimitPair cpu{1.05f, 1.5f};
    LimitPair ram{1.05f, 1.35f};
    LimitPair gpu{1.05f, 1.4f};
    LimitPair gpuMemory{1.05f, 1.3f};
};

enum class BIOSCheck { Ok, CPUClockTooLow, CPUOverLimit, RAMTooLow, RAMOverLimit, GPUTooLow, GPUOverLimit };
// The checks in their order; the first that fails is the answer. RAM and GPU clocks are checked only
// where the PC lets them be overclocked.
BIOSCheck CheckBIOSClocks(const PC& pc, const BIOSClocks& clocks, float skill, const BIOSLimits& limits);

// "#RRGGBB" or "#RRGGBBAA"; none for any other text.
std::optional<engine::Color> ParseHtmlColor(std::string_view text);
// "RRGGBBAA" in capitals.
std::string HtmlRGBA(engine::Color color);

// The BIOS a PC shows: its own, or the defaults when it has none.
BIOS BIOSOf(const PC& pc);

// What the screen shows of a PC and its BIOS.
struct BIOSView {
    std::string motherboard;
    std::string cpu; // short name, " ( ", the clock in GHz with one decimal, "GHz )"
    std::string cpuBaseClock, cpuClockMultiplier;
    std::string ram, ramFrequency, ramTimings;
    std::string gpu, gpuFrequency, gpuMemoryFrequency;
    bool ramAllowed = false;
    bool gpuAllowed = false;
    bool hasCards = false;
    // The five input fields; "-1" where the part cannot be overclocked.
    BIOSInput fields;
};
BIOSView DescribeBIOS(const PC& pc, const BIOS& bios);

// The set typed on the screen goes into the PC's BIOS when every check passes at the skill of the
// moment; a check that fails refuses without a popup and writes nothing.
class ApplyBIOSCommand final : public Command {
public:
    ApplyBIOSCommand(std::string pcHash, int seenAt, BIOSClocks clocks, std::string theme, BIOSLimits limits)
        : pcHash_(std::move(pcHash)), seenAt_(seenAt), clocks_(clocks), theme_(std::move(theme)),
          limits_(limits) {}
    std::string Key() const override { return "ApplyBIOS:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string pcHash_;
    int seenAt_;
    BIOSClocks clocks_;
    std::string theme_;
    BIOSLimits limits_;
};

// The PC's BIOS back to its defaults.
class ResetBIOSCommand final : public Command {
public:
    ResetBIOSCommand(std::string pcHash, int seenAt) : pcHash_(std::move(pcHash)), seenAt_(seenAt) {}
    std::string Key() const override { return "ResetBIOS:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string pcHash_;
    int seenAt_;
};

} // namespace pcw
