#pragma once
// The software installed on a PC. An OS record without a name means no system is installed;
// removing the system replaces the whole record by a new one.
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/Fields.h"
#include "core/OS.h"
#include "core/OSProgram.h"

namespace pcw {

struct SoftWare {
    OS os;
    std::vector<OSProgram> programs;
    int32_t wallpaperId = 0;
    int32_t viruses = 0;
    int32_t trashSize = 0; // megabytes of junk
    OSDriversRelevance driversRelevance = OSDriversRelevance::NotInstalled;
    bool OSInstalled = false; // stored, never read: os tells whether a system is installed

    PCW_FIELDS(SoftWare, os, programs, wallpaperId, viruses, trashSize, driversRelevance, OSInstalled)

    bool InstallOS(const OS& system) {
        os = system;
        return true;
    }
    bool IsOSInstalled() const { return os.IsOSInstalled(); }

    // rating x 10 of the system, plus up to 300 for no viruses (40 each), up to 300 for no junk
    // (1 per megabyte), plus 150 for fresh drivers.
    float GetBenchmarkEvaluation() const;
};

} // namespace pcw
