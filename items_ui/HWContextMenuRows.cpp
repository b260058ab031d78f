/*
 * Turns an item into the ordered text rows of its card, and works out the star fills and the price
 * text. Each SpecificationRows overload starts an empty list and appends label and value pairs
 * through HWSpecificationsList::Add, so the order of the calls is the order on screen. Add alone
 * deals with repeated labels and blank values, which lets the overloads pass whatever the item
 * holds without testing it first. Nothing is kept between calls.
 */
#include "items_ui/HWContextMenuRows.h"

#include <charconv>
#include <cmath>

#include "core/EnumController.h"
#include "core/EnumMeta.h"
#include "core/MemorySize.h"
#include "shell/LanguageTranslator.h"

namespace pcw {
namespace {

std::string Tr(const char* key) {
    return LanguageTranslator::TranslateByKey(key);
}

// A value with no member name is shown as its number, so an unknown 7 reads "7" instead of leaving
// the row blank.
template <class E> std::string MemberName(E value) {
    if (auto name = EnumMemberName(value)) return std::string(*name);
    return std::to_string(static_cast<int>(value));
}

// The unit follows with no space between: 3200 with "MHz" gives "3200MHz".
std::string Int(int32_t v, const char* unit = "") {
    return std::to_string(v) + unit;
}

std::string Float(float v, const char* unit = "") {
    return GeneralFloatText(v) + unit;
}

// Maker and model rows, the first two of most kinds.
template <class T> void MakerRows(HWSpecificationsList& rows, const T& item) {
    // Works for a kind with manufacturer and model fields. The motherboard, CPU and video card
    // lists leave these two rows out; HeaderTextOf still puts their maker and model in the header.
    rows.Add(Tr(LanguageKey("hwPropertiesManufacturer")), item.manufacturer);
    rows.Add(Tr(LanguageKey("hwPropertiesModel")), item.model);
}

} // namespace

// Labels are compared as translated text, so two different keys that translate to the same words
// also count as a repeat. For label A with values x, y and z, the rows become (A, x), ("", y),
// ("", z).
void HWSpecificationsList::Add(const std::string& key, const std::optional<std::string>& value) {
    bool repeated = false;
    // The first row keeps its label, so a third or later repeat is still found although the second
    // was stored with an empty one.
    for (const HWSpecification& row : specifications)
        if (row.key == key) repeated = true;
    // The test for an absent value must come first, as the search dereferences it. An empty string
    // also finds nothing and counts as blank; a tab or a line break does not.
    bool blank = !value || value->find_first_not_of(' ') == std::string::npos;
    specifications.emplace_back(repeated ? std::string() : key, blank ? std::string("No") : *value);
}

HWSpecificationsList SpecificationRows(const PCCase& item) {
    HWSpecificationsList rows;
    MakerRows(rows, item);
    // These two words are fixed English text and do not go through the translation.
    rows.Add(Tr(LanguageKey("hwPropertiesIntegratedPS")), item.integratedPS ? "True" : "False");
    // With both names empty the joined value is a single space, which Add turns into "No"; a plain
    // test for an empty string would let it through.
    rows.Add(Tr(LanguageKey("hwPropertiesPS")), item.ps.manufacturer + " " + item.ps.model);
    // One row per form factor, all with the same label, so Add shows it on the first only. An
    // empty list gives no row at all.
    for (FormFactor ff : item.suppff)
        rows.Add(Tr(LanguageKey("hwPropertiesFormFactors")), EnumController::EnumToString(ff));
    return rows;
}

HWSpecificationsList SpecificationRows(const MotherBoard& item) {
    HWSpecificationsList rows;
    rows.Add(Tr(LanguageKey("hwPropertiesSocket")), EnumController::EnumToString(item.socket));
    rows.Add(Tr(LanguageKey("hwPropertiesFormFactor")), EnumController::EnumToString(item.ff));
    rows.Add(Tr(LanguageKey("hwPropertiesRAMType")), item.ramType.ToString());
    rows.Add(Tr(LanguageKey("hwPropertiesMaxSizeRAM")), item.maxSizeRAM.ToString());
    // Only the x16 slots are counted here, not the other members of slots.
    rows.Add(Tr(LanguageKey("hwPropertiesCountPCIe")), Int(item.slots.PCIEx16));
    rows.Add(Tr(LanguageKey("hwPropertiesMBPower")), EnumController::EnumToString(item.mbPower));
    rows.Add(Tr(LanguageKey("hwPropertiesCPUPower")), EnumController::EnumToString(item.cpuPower));
    rows.Add(Tr(LanguageKey("hwPropertiesChipset")), EnumController::EnumToString(item.chipset));
    rows.Add(Tr(LanguageKey("hwPropertiesCountRAM")), Int(item.countRAM));
    rows.Add(Tr(LanguageKey("hwPropertiesCountSATA")), Int(item.sataC));
    rows.Add(Tr(LanguageKey("hwPropertiesCountM2")), Int(item.M2C));
    rows.Add(Tr(LanguageKey("hwPropertiesMaxFreqRAM")), Int(item.maxFreqRAM, "MHz"));
    return rows;
}

HWSpecificationsList SpecificationRows(const CPU& item) {
    HWSpecificationsList rows;
    rows.Add(Tr(LanguageKey("hwPropertiesCountCores")), Int(item.countOfCores));
    rows.Add(Tr(LanguageKey("hwPropertiesCountThreads")), Int(item.countOfThreads));
    rows.Add(Tr(LanguageKey("hwPropertiesSocket")), item.SocketName());
    rows.Add(Tr(LanguageKey("hwPropertiesFrequency")), Int(item.frequency, "MHz"));
    rows.Add(Tr(LanguageKey("hwPropertiesTurboFrequency")), Int(item.frequency_turboBoost, "MHz"));
    // This label and "TDP" below are literals, the same in every language.
    rows.Add("iGPU", EnumController::EnumToString(item.integratedGPU));
    rows.Add(Tr(LanguageKey("hwPropertiesLithography")), Int(item.lithography, "nm"));
    rows.Add(Tr(LanguageKey("hwPropertiesCache")), item.l1Cache.ToString());
    rows.Add("TDP", Int(item.TDP, "W"));
    rows.Add(Tr(LanguageKey("hwPropertiesMaxTemperature")), Float(item.maxTemperature, "°C"));
    return rows;
}

HWSpecificationsList SpecificationRows(const VideoCard& item) {
    HWSpecificationsList rows;
    rows.Add(Tr(LanguageKey("hwPropertiesCoreFrequency")), Int(item.coreFrequency, "MHz"));
    rows.Add(Tr(LanguageKey("hwPropertiesMemoryFrequency")), Int(item.memoryFrequency, "MHz"));
    // MemberName gives the enum member's own name here, where the connector row below takes its
    // text from EnumToString.
    rows.Add(Tr(LanguageKey("hwPropertiesMemoryType")), MemberName(item.gmType));
    rows.Add(Tr(LanguageKey("hwPropertiesMemorySize")), item.memorySize.ToString());
    rows.Add(Tr(LanguageKey("hwPropertiesMemoryWidth")), Int(item.MBWidth, "bit"));
    rows.Add(Tr(LanguageKey("hwPropertiesPowerConnectors")), EnumController::EnumToString(item.vcPower));
    return rows;
}

HWSpecificationsList SpecificationRows(const RAM& item) {
    HWSpecificationsList rows;
    MakerRows(rows, item);
    rows.Add(Tr(LanguageKey("hwPropertiesRAMType")), MemberName(item.ramType));
    rows.Add(Tr(LanguageKey("hwPropertiesMemorySize")), item.sizeOfRAM.ToString());
    rows.Add(Tr(LanguageKey("hwPropertiesMemoryFrequency")), Int(item.frequencyOfRAM, "MHz"));
    rows.Add("FSB", Int(item.FSB, "MB/s"));
    rows.Add(Tr(LanguageKey("hwPropertiesVoltage")), Float(item.voltage, "V"));
    rows.Add(Tr(LanguageKey("hwPropertiesTimings")), item.timings.ToString());
    return rows;
}

HWSpecificationsList SpecificationRows(const HDD& item) {
    HWSpecificationsList rows;
    MakerRows(rows, item);
    rows.Add(Tr(LanguageKey("hwPropertiesMemorySize")), item.size.ToString());
    rows.Add(Tr(LanguageKey("hwPropertiesFormFactor")), EnumController::EnumToString(item.formFactor));
    rows.Add(Tr(LanguageKey("hwPropertiesRPMSpindle")), Int(item.RPMSpindle, "RPM"));
    return rows;
}

HWSpecificationsList SpecificationRows(const SSD& item) {
    HWSpecificationsList rows;
    MakerRows(rows, item);
    rows.Add(Tr(LanguageKey("hwPropertiesMemorySize")), item.size.ToString());
    rows.Add(Tr(LanguageKey("hwPropertiesFormFactor")), EnumController::EnumToString(item.formFactor));
    rows.Add(Tr(LanguageKey("hwPropertiesSSDType")), EnumController::EnumToString(item.ssdMemoryType));
    return rows;
}

HWSpecificationsList SpecificationRows(const PowerSupply& item) {
    HWSpecificationsList rows;
    MakerRows(rows, item);
    rows.Add(Tr(LanguageKey("hwPropertiesPower")), Int(item.power, "W"));
    rows.Add(Tr(LanguageKey("hwPropertiesCPUPower")), EnumController::EnumToString(item.cpuPower));
    rows.Add(Tr(LanguageKey("hwPropertiesMBPower")), EnumController::EnumToString(item.mbPower));
    rows.Add(Tr(LanguageKey("hwPropertiesCountSATA")), Int(item.countOfSATA));
    rows.Add(Tr(LanguageKey("hwPropertiesCountPCIE_6_2")), Int(item.countOfPCIE_6_2));
    return rows;
}

HWSpecificationsList SpecificationRows(const Cooler& item) {
    HWSpecificationsList rows;
    MakerRows(rows, item);
    rows.Add(Tr(LanguageKey("hwPropertiesCoolerType")), EnumController::EnumToString(item.coolerType));
    // The number of rows depends on the item, so the row after the loop has no fixed position;
    // find it by its label, not by its index.
    for (Socket s : item.suppSockets)
        rows.Add(Tr(LanguageKey("hwPropertiesSockets")), EnumController::EnumToString(s));
    rows.Add(Tr(LanguageKey("hwPropertiesMaxCoolingTDP")), Int(item.maxCoolTDP, "W"));
    return rows;
}

HWSpecificationsList SpecificationRows(const ThermalGrease& item) {
    HWSpecificationsList rows;
    MakerRows(rows, item);
    char buf[48];
    // to_chars takes no locale, so the decimal point stays "." everywhere: 8.5 gives "8.50". It
    // writes no terminating zero, which is why the string is built from buf up to end. The 48
    // bytes hold any float, at most 43 characters with sign, point and decimals.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, item.thermCond, std::chars_format::fixed, 2);
    rows.Add(Tr(LanguageKey("hwPropertiesThermalCond")),
             ec == std::errc() ? std::string(buf, end) : std::string("0.00"));
    return rows;
}

HWSpecificationsList SpecificationRows(const OS& item) {
    HWSpecificationsList rows;
    rows.Add(Tr(LanguageKey("hwPropertiesOSName")), item.osName);
    rows.Add(Tr(LanguageKey("hwPropertiesVersion")), item.version);
    rows.Add(Tr(LanguageKey("hwPropertiesArchitecture")), EnumController::EnumToString(item.arc));
    rows.Add(Tr(LanguageKey("hwPropertiesLicenseDuration")), EnumController::EnumToString(item.licDuration));
    return rows;
}

HWSpecificationsList SpecificationRows(const OSProgram& item) {
    HWSpecificationsList rows;
    rows.Add(Tr(LanguageKey("hwPropertiesProgramName")), item.programName);
    rows.Add(Tr(LanguageKey("hwPropertiesVersion")), item.version);
    rows.Add(Tr(LanguageKey("hwPropertiesLicenseDuration")), EnumController::EnumToString(item.licDuration));
    return rows;
}

// For 3.5 out of 5, whole is 3, the first three fills become 1, the fourth 0.5, and the last stays
// 0.
std::vector<float> StarFills(float rating, int count) {
    // A negative count is taken as 0, since casting it straight to size_t would ask for an
    // enormous vector.
    std::vector<float> fills(static_cast<size_t>(count < 0 ? 0 : count), 0.0f);
    if (!(rating > 0)) return fills; // 0, negative or not a number: every star empty
    const float whole = std::floor(rating);
    // The comparison is made in floats before the cast, because converting infinity or a float
    // beyond the range of int is undefined. A rating of 1e20 out of 5 therefore gives n = 5.
    const int n = whole >= static_cast<float>(count) ? count : static_cast<int>(whole);
    for (int i = 0; i < n; ++i)
        fills[static_cast<size_t>(i)] = 1.0f;
    // With n equal to count there is no next star, and writing to it would run past the end. A
    // whole rating such as 4 of 5 writes 0 here.
    if (n < count) fills[static_cast<size_t>(n)] = rating - whole;
    return fills;
}

// The sign comes after the dollar: -5 gives "$-5.00". An amount whose text does not fit the 64
// bytes falls back to "$0.00".
std::string DollarText(double amount) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed, 2);
    return "$" + (ec == std::errc() ? std::string(buf, end) : std::string("0.00"));
}

} // namespace pcw
