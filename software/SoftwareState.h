#pragma once
// The states of a simulated PC on its monitor panel. Kept by the panel only, never saved.
#include <string>

namespace pcw {

enum class SoftwareState : int {
    Off = 0,
    BIOSLoading = 1,
    BootInitializing = 2,
    SelectionOSInstalling = 3,
    LinuxDownloading = 4,
    SelectionWindowsPackage = 5,
    StartingOSInstalling = 6,
    OSInstallingStep1 = 7,
    OSInstallingStep2 = 8,
    OSLoading = 9,
    OSAuthorization = 10,
    OSWorkSpace = 11,
    OSGaming = 12,
    BIOS = 13,
};

// The member name: the state screens of a system are named "[" + osName + "] " + this.
const char* SoftwareStateName(SoftwareState state);
// "[" + osName + "] " + the state's member name.
std::string OSScreenName(const std::string& osName, SoftwareState state);

} // namespace pcw
