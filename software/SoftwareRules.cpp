/*
 * Stateless rules that the panel's controllers ask for numbers and decisions. Random noise is
 * passed in rather than drawn here, so the same inputs give the same result. For heat, the maximum
 * functions set a device's range, LoadFor turns the PC's state into a load, and TemperatureHandler
 * turns that load into a target and moves toward it step by step. BootDecision is the one free
 * function that writes to its caller's data.
 */
#include "software/SoftwareRules.h"

#include <algorithm>
#include <cmath>

#include "core/PC.h"

namespace pcw {

const char* SoftwareStateName(SoftwareState state) {
    switch (state) {
    case SoftwareState::Off:
        return "Off";
    case SoftwareState::BIOSLoading:
        return "BIOSLoading";
    case SoftwareState::BootInitializing:
        return "BootInitializing";
    case SoftwareState::SelectionOSInstalling:
        return "SelectionOSInstalling";
    case SoftwareState::LinuxDownloading:
        return "LinuxDownloading";
    case SoftwareState::SelectionWindowsPackage:
        return "SelectionWindowsPackage";
    case SoftwareState::StartingOSInstalling:
        return "StartingOSInstalling";
    case SoftwareState::OSInstallingStep1:
        return "OSInstallingStep1";
    case SoftwareState::OSInstallingStep2:
        return "OSInstallingStep2";
    case SoftwareState::OSLoading:
        return "OSLoading";
    case SoftwareState::OSAuthorization:
        return "OSAuthorization";
    case SoftwareState::OSWorkSpace:
        return "OSWorkSpace";
    case SoftwareState::OSGaming:
        return "OSGaming";
    case SoftwareState::BIOS:
        return "BIOS";
    }
    return "Unknown";
}

std::string OSScreenName(const std::string& osName, SoftwareState state) {
    return "[" + osName + "] " + SoftwareStateName(state);
}

float SkillWait(float u, float t, float s) {
    return (1.0f - s) * u + t;
}

BootStep BootDecision(bool& step1Complete, bool& step2Complete, const OS& pcOS, const OS& chosen) {
    // Both flags are references, so this clears the caller's copies too. The second step is tested
    // before the first because both flags may be set by then.
    if (chosen.IsNull()) step1Complete = step2Complete = false;
    if (step2Complete) return BootStep::LoadAfterInstall;
    if (step1Complete) return BootStep::InstallStep2;
    if (pcOS.IsNull()) return chosen.IsNull() ? BootStep::ChooseOS : BootStep::StartInstaller;
    return BootStep::LoadInstalled;
}

bool MacOSHardwareCompatible(const PC& pc) {
    const CPU* cpu = pc.InstalledCPU();
    if (!cpu || cpu->manufacturer != "INTOL") return false;
    // With no cards all_of is true, which is how a PC on integrated graphics passes.
    return std::all_of(pc.videoCards.begin(), pc.videoCards.end(),
                       [](const VideoCard& card) { return card.chipManufacturer == "RMD"; });
}

float LoadFor(SoftwareState state) {
    switch (state) {
    case SoftwareState::Off:
        return 0.0f;
    case SoftwareState::BIOSLoading:
        return 0.2f;
    case SoftwareState::BootInitializing:
        return 0.24f;
    case SoftwareState::SelectionOSInstalling:
    case SoftwareState::LinuxDownloading:
    case SoftwareState::SelectionWindowsPackage:
    case SoftwareState::StartingOSInstalling:
        return 0.3f;
    case SoftwareState::OSInstallingStep1:
        return 0.4f;
    case SoftwareState::OSInstallingStep2:
        return 0.45f;
    case SoftwareState::OSLoading:
        return 0.55f;
    case SoftwareState::OSAuthorization:
        return 0.6f;
    case SoftwareState::OSWorkSpace:
        return 0.7f;
    case SoftwareState::OSGaming:
        return 1.0f;
    case SoftwareState::BIOS:
        return 0.0f;
    }
    return 0.0f;
}

float CPUMaximumTemperature(const CPU& cpu, const Cooler& cooler, float room) {
    // Whole-number division truncates toward zero, as the model wants (-5 / 2 is -2).
    const int h = (cpu.TDP - cooler.maxCoolTDP) / 2;
    // A bare patch of grease and missing cooling both add heat. With a limit of 80, area 0.5, TDP
    // 95 and cooling for 65, h is 15 and the result is 80 + 7.5 + 15 - 10 = 92.5.
    const float max =
        cpu.maxTemperature + (1.0f - cpu.thermalGreaseArea) * 15.0f + static_cast<float>(h) - 10.0f;
    // Tested before the clamp, because a NaN would pass through std::clamp unchanged.
    if (!std::isfinite(max)) return room;
    // The inner max keeps the upper bound from falling below room, which std::clamp requires.
    return std::clamp(max, room, std::max(room, 1500.0f));
}

float VideoCardMaximumTemperature(const PC& pc, float cpuMaximum) {
    if (pc.videoCards.empty()) return cpuMaximum;
    // Wear 0 gives 90, wear 40 gives 82 and wear 100 gives 70.
    const float max = (100.0f - pc.videoCards[0].wear) / 100.0f * 20.0f + 70.0f;
    return std::isfinite(max) ? max : 70.0f;
}

std::string TemperatureText(float temperature) {
    // Casting NaN or infinity to an integer is undefined, so such values show as 0.
    const long whole = std::isfinite(temperature) ? static_cast<long>(std::trunc(temperature)) : 0;
    // The literal is split because "\xB0C" would be read as a single hex escape.
    return std::to_string(whole) + "\xC2\xB0"
                                   "C";
}

TemperatureHandler TemperatureHandler::Make(float min, float max, float noise) {
    TemperatureHandler h;
    h.minTemperature = min;
    h.maxTemperature = max;
    h.metaTemperature = min;
    h.temperature = min + noise;
    return h;
}

void TemperatureHandler::SetPerfomance(float value) {
    perfomance = std::clamp(value, 0.0f, 1.0f);
    metaTemperature = minTemperature + perfomance * (maxTemperature - minTemperature);
}

// Each step closes 60% of the gap, plus noise: from 25 toward 67 it reaches 50.2 before noise. The
// second test sees the value already changed by the first, so an overshoot is pulled back within
// the same step.
void TemperatureHandler::Step(float noise, float noise2) {
    if (metaTemperature > temperature) temperature += noise + 0.6f * (metaTemperature - temperature);
    if (metaTemperature < temperature) temperature -= noise2 + 0.6f * (temperature - metaTemperature);
}

} // namespace pcw
