#pragma once
// Display texts of the hardware enums (item card, filters, building messages, BIOS), and the way
// back from a shown text to its member for the enums that filters are chosen by.
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Enums.h"

namespace pcw {

class EnumController {
public:
    EnumController() = delete;

    // The member's text; "Unknown enum" for a member without one and for any number that is no member
    // (stored data can hold any integer).
    static std::string EnumToString(Rarity value);
    static std::string EnumToString(Purpose value);
    static std::string EnumToString(Socket value);
    static std::string EnumToString(Chipset value);
    static std::string EnumToString(FormFactor value);
    static std::string EnumToString(CInterface value);
    static std::string EnumToString(IntegratedGPU value);
    static std::string EnumToString(MBPower value);
    static std::string EnumToString(CPUPower value);
    static std::string EnumToString(VCPower value);
    static std::string EnumToString(CoolerType value);
    static std::string EnumToString(GMType value);
    static std::string EnumToString(SSDMemoryType value);
    static std::string EnumToString(OSArchitecture value);
    static std::string EnumToString(LicenseDuration value);
    static std::string EnumToString(SoundCard value);
    static std::string EnumToString(LANController value);

    // The member whose text equals `value` exactly (case and blanks count), else the member 0.
    // Only FormFactor, Socket, Chipset, IntegratedGPU, VCPower and CoolerType read back; every
    // other enum gives 0 for any text.
    template <class T>
    requires std::is_enum_v<T>
    static T StringToEnum(std::string_view value);

    static constexpr std::string_view kUnknown = "Unknown enum";
};

template <class T>
requires std::is_enum_v<T> T EnumController::StringToEnum(std::string_view) {
    return static_cast<T>(0);
}

template <> FormFactor EnumController::StringToEnum<FormFactor>(std::string_view value);
template <> Socket EnumController::StringToEnum<Socket>(std::string_view value);
template <> Chipset EnumController::StringToEnum<Chipset>(std::string_view value);
template <> IntegratedGPU EnumController::StringToEnum<IntegratedGPU>(std::string_view value);
template <> VCPower EnumController::StringToEnum<VCPower>(std::string_view value);
template <> CoolerType EnumController::StringToEnum<CoolerType>(std::string_view value);

} // namespace pcw
