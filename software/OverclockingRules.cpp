/*
 * Turns a skill and a catalogue clock into a slider range, and writes the chosen clocks back into
 * the PC. The command runs in two steps: Check confirms that the PC is still there, then Execute
 * changes its parts and any BIOS settings that matched the old clocks.
 */
#include "software/OverclockingRules.h"

#include <cmath>

#include "core/PC.h"
#include "engine/Log.h"
#include "player/User.h"
#include "software/SoftwareCommands.h"

namespace pcw {

float OverclockingShare(float skill) {
    return 0.1f + 0.4f * skill;
}

ClockSlider MakeClockSlider(std::optional<int> catalogueClock, int pcClock, float share,
                            const std::string& what) {
    ClockSlider s;
    if (!catalogueClock || *catalogueClock <= 0) {
        engine::Log::Write("[OVERCLOCKING] No catalogue clock for the " + what + "; it keeps its own " +
                           std::to_string(pcClock) + " MHz");
        const float own = static_cast<float>(pcClock);
        // Equal ends pin the value, so applying writes the same clock back.
        s.range = ClockRange(own, own);
        s.enabled = false;
        return s;
    }
    const float f = static_cast<float>(*catalogueClock);
    s.range = ClockRange((1 - share) * f, (1 + share) * f);
    s.range.SetValue(static_cast<float>(pcClock));
    return s;
}

int ClockOf(const ClockRange& range) {
    // Truncation alone would turn 3359.9998 into 3359; the small addition gives 3360, while 3359.6
    // still becomes 3359.
    return static_cast<int>(std::trunc(range.Value() + 0.001f));
}

CommandCheck ApplyOverclockingCommand::Check(const User& user) const {
    return FindPCIndex(user, pcHash_, seenAt_) < 0 ? CommandCheck::Gone() : CommandCheck::Ok();
}

void ApplyOverclockingCommand::Execute(User& user) {
    // Dereferenced without a test, so Check must have passed for this user first.
    PC& pc = *FindPC(user, pcHash_, seenAt_);
    BIOS* bios = pc.bios && !pc.bios->IsEmpty() ? &*pc.bios : nullptr;
    if (cpu_ && pc.cpu) {
        const int old = pc.cpu->frequency;
        pc.cpu->frequency = *cpu_;
        // Whole-number division: going from 3600 to 3950 moves a multiplier of 36 to 39, while one
        // set to 40 stays.
        if (bios && bios->cpuBaseClock == BIOS::kDefaultBaseClock && bios->cpuClockMultiplier == old / 100)
            bios->cpuClockMultiplier = *cpu_ / 100;
    }
    if (pc.videoCards.empty()) return;
    // Read before the loop overwrites them, as the BIOS comparison below needs the old clocks.
    const int oldCore = pc.videoCards.front().coreFrequency;
    const int oldMemory = pc.videoCards.front().memoryFrequency;
    for (VideoCard& card : pc.videoCards) {
        if (gpuCore_) card.coreFrequency = *gpuCore_;
        if (gpuMemory_) card.memoryFrequency = *gpuMemory_;
    }
    if (!bios) return;
    if (gpuCore_ && bios->gpuFrequency == oldCore) bios->gpuFrequency = *gpuCore_;
    if (gpuMemory_ && bios->gpuMemoryFrequency == oldMemory) bios->gpuMemoryFrequency = *gpuMemory_;
}

} // namespace pcw
