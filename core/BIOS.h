#pragma once
// The BIOS settings of one PC. A record made on its own holds no colour and zero clocks; the PC's
// BIOS reset fills in the defaults (PC::ResetBIOSToDefault), -1 standing for "may not be overclocked".
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Fields.h"

namespace pcw {

struct BIOS {
    static constexpr std::string_view kDefaultThemeColor = "#0F15B5";
    static constexpr int32_t kDefaultBaseClock = 100;
    // Memory or card clocks that the PC does not let the player change.
    static constexpr int32_t kNotAllowed = -1;

    std::string ThemeColor;
    int32_t cpuBaseClock = 0;
    int32_t cpuClockMultiplier = 0;
    int32_t ramFrequency = 0;
    int32_t gpuFrequency = 0;
    int32_t gpuMemoryFrequency = 0;

    // A record with nothing set: what the plain form writes for a PC without a BIOS.
    bool IsEmpty() const {
        return ThemeColor.empty() && cpuBaseClock == 0 && cpuClockMultiplier == 0 && ramFrequency == 0 &&
               gpuFrequency == 0 && gpuMemoryFrequency == 0;
    }

    PCW_FIELDS(BIOS, ThemeColor, cpuBaseClock, cpuClockMultiplier, ramFrequency, gpuFrequency,
               gpuMemoryFrequency)
};

} // namespace pcw
