/*
 * Turns hardware enum values into display texts and, for six enums, texts back into values. Each
 * enum has a table in which the position of a text is the number of its member, so both directions
 * are plain array work: an index one way, a linear search the other. The public overloads just
 * pair an enum with its table. The chipset table is built at first use from the member names in
 * EnumTraits; the others are compile-time constants. A table must therefore follow any change to
 * its enum.
 */
#include "core/EnumController.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pcw {
namespace {

// One text per member in value order; an empty entry is a member without a text.
template <class E, size_t N> using TextTable = std::array<std::string_view, N>;

// The assertion catches a table whose length differs from the member list, but not two texts in
// swapped places. The range test runs on a signed 64-bit value before the cast to size_t, so a
// stored -1 or 99 gives "Unknown enum" instead of an index outside the table.
template <class E, class Table> std::string TextOf(const Table& table, E value) {
    static_assert(std::tuple_size_v<Table> == EnumTraits<E>::members.size(), "one text per member");
    const auto i = static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value));
    if (i < 0 || i >= static_cast<int64_t>(table.size())) return std::string(EnumController::kUnknown);
    const std::string_view text = table[static_cast<size_t>(i)];
    if (text.empty()) return std::string(EnumController::kUnknown);
    return std::string(text);
}

// The found position is cast straight to the enum, which holds because members number from 0
// without gaps. Blank entries are skipped, so an empty text cannot match a member that has no
// text. A miss looks the same as a match on the first entry: an unlisted socket text comes back as
// LGA775.
template <class E, class Table> E ValueOf(const Table& table, std::string_view text) {
    static_assert(std::tuple_size_v<Table> == EnumTraits<E>::members.size(), "one text per member");
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string_view entry = table[i];
        if (!entry.empty() && entry == text) return static_cast<E>(i);
    }
    return static_cast<E>(0);
}

// The two blanks stand for Santa and Innovation, numbers 5 and 6, which therefore show as "Unknown
// enum".
constexpr TextTable<Rarity, 7> kRarity{"Ancient", "Normal", "Rare", "UnReal", "Exclusive", "", ""};

constexpr TextTable<Purpose, 3> kPurpose{"Games", "", ""};

// Matching compares whole strings, so "AM3" finds entry 14 and "AM3+" entry 15 whatever their
// order.
constexpr TextTable<Socket, 21> kSocket{
    "LGA 775",  "LGA 1150", "LGA 1151",   "LGA 1151 v2", "LGA 1155", "LGA 1156", "LGA 1356",
    "LGA 1366", "LGA 2011", "LGA 2011-3", "LGA 2066",    "LGA 3647", "AM1",      "AM2",
    "AM3",      "AM3+",     "AM4",        "FM1",         "FM2",      "FM2+",     "TR4"};

// A chipset's text is its member name with a blank after the maker prefix ("AMDA88X" -> "AMD A88X");
// that rule also gives AMDX370 its text, "AMD X370".
std::string ChipsetText(std::string_view name) {
    for (std::string_view maker : {std::string_view("INTEL"), std::string_view("AMD")}) {
        if (name.starts_with(maker)) return std::string(maker) + " " + std::string(name.substr(maker.size()));
    }
    return std::string(name);
}

// The texts own their characters, so they live in a function-local static: built once, on the
// first call, and then valid for the views that TextOf and ValueOf take of them. Entry i comes
// from row i of the member list, so those rows must stand in value order; row 9, AMDA88X, gives
// "AMD A88X".
const std::array<std::string, 47>& ChipsetTexts() {
    static const std::array<std::string, 47> texts = [] {
        std::array<std::string, 47> t;
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = ChipsetText(EnumTraits<Chipset>::members[i].name);
        return t;
    }();
    return texts;
}

// The leading quotation mark is part of the three drive size texts, and a text without it does not
// read back.
constexpr TextTable<FormFactor, 9> kFormFactor{"\"1.8",     "\"2.5",    "\"3.5", "M.2",     "ATX",
                                               "MICRO ATX", "MINI ATX", "E-ATX", "MINI ITX"};

constexpr TextTable<CInterface, 15> kCInterface{"PCI",         "PCIe x1",      "PCIe x2 2.0",  "PCIe x2 3.0",
                                                "PCIe x2",     "PCIe x4 2.0",  "PCIe x4 3.0",  "PCIe x8 2.0",
                                                "PCIe x8 3.0", "PCIe x16 2.0", "PCIe x16 3.0", "PCIe x16",
                                                "M.2",         "SATA",         "MSATA"};

constexpr TextTable<IntegratedGPU, 10> kIntegratedGPU{"None",
                                                      "Intol HD Graphics 510",
                                                      "Intol HD Graphics 530",
                                                      "Intol HD Graphics 610",
                                                      "Intol HD Graphics 630",
                                                      "Intol UHD Graphics 610",
                                                      "Intol UHD Graphics 630",
                                                      "RMD Radeon R5",
                                                      "RMD Radeon R7",
                                                      "RMD Radeon RX Vega"};

constexpr TextTable<MBPower, 3> kMBPower{"20 pin", "20 + 4 pin", "24 pin"};
constexpr TextTable<CPUPower, 4> kCPUPower{"4 pin", "4 + 4 pin", "8 pin", "8 + 8 pin"};
// This table writes "8+8 pin" without blanks, unlike the CPU table above. As the texts are also
// read back, "8 + 8 pin" would come back as None.
constexpr TextTable<VCPower, 4> kVCPower{"None", "6 pin", "8 pin", "8+8 pin"};
constexpr TextTable<CoolerType, 2> kCoolerType{"Box Cooler", "Water Cooler"};
constexpr TextTable<GMType, 6> kGMType{"GDDR2", "GDDR3", "GDDR4", "GDDR5", "GDDR5X", "GDDR6"};
constexpr TextTable<SSDMemoryType, 4> kSSDMemoryType{"TLC", "MLC", "SLC", "3D V-NAND"};
constexpr TextTable<OSArchitecture, 2> kOSArchitecture{"x86", "x64"};
constexpr TextTable<LicenseDuration, 7> kLicenseDuration{"1 MONTH", "3 MONTHS", "6 MONTHS", "1 YEAR",
                                                         "2 YEARS", "4 YEARS",  "INFINITY"};
constexpr TextTable<SoundCard, 1> kSoundCard{"Realtek 2"};
constexpr TextTable<LANController, 1> kLANController{"Gigabyte 5"};

} // namespace

std::string EnumController::EnumToString(Rarity value) {
    return TextOf(kRarity, value);
}
std::string EnumController::EnumToString(Purpose value) {
    return TextOf(kPurpose, value);
}
std::string EnumController::EnumToString(Socket value) {
    return TextOf(kSocket, value);
}
std::string EnumController::EnumToString(Chipset value) {
    return TextOf(ChipsetTexts(), value);
}
std::string EnumController::EnumToString(FormFactor value) {
    return TextOf(kFormFactor, value);
}
std::string EnumController::EnumToString(CInterface value) {
    return TextOf(kCInterface, value);
}
std::string EnumController::EnumToString(IntegratedGPU value) {
    return TextOf(kIntegratedGPU, value);
}
std::string EnumController::EnumToString(MBPower value) {
    return TextOf(kMBPower, value);
}
std::string EnumController::EnumToString(CPUPower value) {
    return TextOf(kCPUPower, value);
}
std::string EnumController::EnumToString(VCPower value) {
    return TextOf(kVCPower, value);
}
std::string EnumController::EnumToString(CoolerType value) {
    return TextOf(kCoolerType, value);
}
std::string EnumController::EnumToString(GMType value) {
    return TextOf(kGMType, value);
}
std::string EnumController::EnumToString(SSDMemoryType value) {
    return TextOf(kSSDMemoryType, value);
}
std::string EnumController::EnumToString(OSArchitecture value) {
    return TextOf(kOSArchitecture, value);
}
std::string EnumController::EnumToString(LicenseDuration value) {
    return TextOf(kLicenseDuration, value);
}
std::string EnumController::EnumToString(SoundCard value) {
    return TextOf(kSoundCard, value);
}
std::string EnumController::EnumToString(LANController value) {
    return TextOf(kLANController, value);
}

// This and the following specialisations are declared in the header, so callers elsewhere link to
// them instead of instantiating the general template, which answers 0 for any text. Another enum
// that should read back needs both a declaration there and a definition here.
template <> FormFactor EnumController::StringToEnum<FormFactor>(std::string_view value) {
    return ValueOf<FormFactor>(kFormFactor, value);
}
template <> Socket EnumController::StringToEnum<Socket>(std::string_view value) {
    return ValueOf<Socket>(kSocket, value);
}
template <> Chipset EnumController::StringToEnum<Chipset>(std::string_view value) {
    return ValueOf<Chipset>(ChipsetTexts(), value);
}
template <> IntegratedGPU EnumController::StringToEnum<IntegratedGPU>(std::string_view value) {
    return ValueOf<IntegratedGPU>(kIntegratedGPU, value);
}
template <> VCPower EnumController::StringToEnum<VCPower>(std::string_view value) {
    return ValueOf<VCPower>(kVCPower, value);
}
template <> CoolerType EnumController::StringToEnum<CoolerType>(std::string_view value) {
    return ValueOf<CoolerType>(kCoolerType, value);
}

} // namespace pcw
