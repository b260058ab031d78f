#pragma once
// The rules of the simulated PC that need no screen: the skill wait, the boot decision, the hardware
// check of the MACOS system, and the temperature model's numbers.
#include <string>

#include "software/SoftwareState.h"

namespace pcw {

struct PC;
struct CPU;
struct Cooler;
struct OS;

// W(u, t): the length of a wait that shrinks with the software-installing skill fraction s.
float SkillWait(float u, float t, float s);

// Where a boot goes after its boot screen.
enum class BootStep {
    LoadAfterInstall, // the OS loads for 6 s
    InstallStep2,     // the second part of an installation
    ChooseOS,         // the choice of a system
    StartInstaller,   // the installer start screen of the chosen system
    LoadInstalled,    // the PC's system loads for 4 s
};
// The installation flags count only while a system is chosen or installed: with an empty chosen
// system they are cleared first, so a turn-off mid-installation never leads to an installer for
// nothing.
BootStep BootDecision(bool& step1Complete, bool& step2Complete, const OS& pcOS, const OS& chosen);

// The CPU is an "INTOL" one and every video card (if any) has an "RMD" chip.
bool MacOSHardwareCompatible(const PC& pc);
inline constexpr const char* kMacOSIncompatibleText = "It looks like your hardware is incompatible with this "
                                                      "OS! For this OS you need to have:\nCPU: INTOL\nGPU: "
                                                      "RMD or iGPU";

// ---- temperature model ----
// The load of a state, 0 to 1; the BIOS setup (and anything unknown) gives 0.
float LoadFor(SoftwareState state);
// clamp(maxTemperature + (1 - area) x 15 + h - 10, room, 1500), h = (TDP - maxCoolTDP) / 2 cut toward
// zero; a number that is not finite gives the room temperature.
float CPUMaximumTemperature(const CPU& cpu, const Cooler& cooler, float room);
// The first card's (100 - wear) / 100 x 20 + 70; without a card the CPU's maximum.
float VideoCardMaximumTemperature(const PC& pc, float cpuMaximum);
// The integer part (toward zero) and "°C".
std::string TemperatureText(float temperature);

// One device's temperature, moving toward a target set by its load.
struct TemperatureHandler {
    float temperature = 0;
    float metaTemperature = 0;
    float perfomance = 0;
    float minTemperature = 0;
    float maxTemperature = 0;

    // Load 0, target min, temperature min + noise (noise: a uniform real in [-2, 2]).
    static TemperatureHandler Make(float min, float max, float noise);
    void SetPerfomance(float value);
    // One approach step with the two noise draws.
    void Step(float noise, float noise2);
};

} // namespace pcw
