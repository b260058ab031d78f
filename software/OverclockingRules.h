#pragma once
// The overclocking screen's rules: how far the sliders reach around the catalogue clocks, and the
// write of the chosen clocks into the PC.
#include <optional>
#include <string>

#include "core/HWValueTypes.h"
#include "player/Command.h"

namespace pcw {

// k = 0.1 + 0.4 x s: the share of the catalogue clock a slider reaches to either side.
float OverclockingShare(float skill);

// A slider's range: (1 - k) x catalogueClock to (1 + k) x catalogueClock, its value the PC's clock
// (clamped). A catalogue clock of 0 or none at all (the entry is gone) holds the PC's own clock with
// the slider off (logged).
struct ClockSlider {
    ClockRange range;
    bool enabled = true;
};
ClockSlider MakeClockSlider(std::optional<int> catalogueClock, int pcClock, float share,
                            const std::string& what);

// The whole MHz a range's value gives (float noise at a range's end is not a MHz less).
int ClockOf(const ClockRange& range);

// The CPU's clock and every card's two clocks (all cards the same, from the first card's sliders).
// BIOS clocks that sit at their defaults for the old clocks follow the new ones; a BIOS tuned by hand
// keeps its values.
class ApplyOverclockingCommand final : public Command {
public:
    ApplyOverclockingCommand(std::string pcHash, int seenAt, std::optional<int> cpu,
                             std::optional<int> gpuCore, std::optional<int> gpuMemory)
        : pcHash_(std::move(pcHash)), seenAt_(seenAt), cpu_(cpu), gpuCore_(gpuCore), gpuMemory_(gpuMemory) {}
    std::string Key() const override { return "Overclock:" + pcHash_; }
    CommandCheck Check(const User& user) const override;
    void Execute(User& user) override;

private:
    std::string pcHash_;
    int seenAt_;
    std::optional<int> cpu_, gpuCore_, gpuMemory_;
};

} // namespace pcw
