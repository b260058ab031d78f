/*
 * Defines the enums as 32-bit numbers and pairs each with a table of member names. The lookups in
 * core/EnumMeta.h walk such a table from the front to turn a value into a name or a name into a
 * value, and report no result when no row fits. Because the underlying type is fixed, a variable
 * can hold any 32-bit number, so a value from storage may match no member. A new member belongs at
 * the end of its enum and needs a row in its table; where EnumController has display texts for the
 * enum, that table must grow too, or its length assertion stops the build.
 */
#pragma once
// The hardware enumerations of the core model. Their numbers are stored in every saved item and PC,
// so members keep their order and values; EnumTraits gives the member names for the JSON forms.
#include <array>
#include <cstdint>

#include "core/EnumMeta.h"

namespace pcw {

// Santa and Innovation have member names but no display text, so they can be stored and read by
// name while EnumController shows them as "Unknown enum".
enum class Rarity : int32_t { Ancient, Normal, Rare, UnReal, Exclusive, Santa, Innovation };

// Games is the one member with a display text; Work and Mining have names for the JSON forms and
// show as "Unknown enum".
enum class Purpose : int32_t { Games, Work, Mining };

// The number is a position in this list and has nothing to do with the digits in the name: LGA1150
// is 1 and TR4 is 20. EnumController indexes its socket texts by it.
enum class Socket : int32_t {
    LGA775,
    LGA1150,
    LGA1151,
    // A separate member from LGA1151, so a plain equality test treats the two as different
    // sockets.
    LGA1151v2,
    LGA1155,
    LGA1156,
    LGA1356,
    LGA1366,
    LGA2011,
    // The underscore stands for the hyphen of the shown text "LGA 2011-3", which an identifier
    // cannot hold; AM3_PLUS and FM2_PLUS replace a plus sign in the same way.
    LGA2011_3,
    LGA2066,
    LGA3647,
    AM1,
    AM2,
    AM3,
    AM3_PLUS,
    AM4,
    FM1,
    FM2,
    FM2_PLUS,
    TR4
};

// Display texts are made from these member names by setting a blank after the leading AMD or
// INTEL. A member named with another prefix would be shown by its bare name, and renaming a member
// changes the shown text along with the stored name.
enum class Chipset : int32_t {
    AMD760G,
    AMD770,
    AMD880G,
    AMD970,
    AMDA68H,
    AMDA70M,
    AMDA75,
    AMDA78,
    AMDA88,
    AMDA88X,
    AMDA320,
    AMDB350,
    AMDB450,
    AMDX370,
    AMDX399,
    AMDX470,
    INTELB75,
    INTELB150,
    INTELB250,
    INTELB360,
    INTELB365,
    INTELC232,
    INTELC236,
    INTELC242,
    INTELC422,
    INTELC621,
    INTELG41,
    INTELH61,
    INTELH81,
    INTELH110,
    INTELH170,
    INTELH270,
    INTELH310,
    INTELH370,
    INTELP55,
    INTELQ270,
    // No letter stands between the prefix and the digits, so its text is "INTEL 370". It is number
    // 36, distinct from INTELH370 at 33 and INTELZ370 at 44.
    INTEL370,
    INTELX79,
    INTELX99,
    INTELX299,
    INTELZ87,
    INTELZ97,
    INTELZ170,
    INTELZ270,
    INTELZ370,
    INTELZ390,
    // Stands last, as number 46, apart from the other INTELC members at 21 to 25. Moving it up
    // beside them would shift the number of each member after it.
    INTELC612
};

// One list serves two kinds of part: 0 to 3 are drive formats, 4 to 8 are board formats. The order
// is not by size, since FF_MINI_ITX has the highest number, so a greater or less test says nothing
// about what fits.
enum class FormFactor : int32_t {
    FF_1_8,
    FF_2_5,
    FF_3_5,
    FF_M2,
    FF_ATX,
    FF_MICRO_ATX,
    FF_MINI_ATX,
    FF_EATX,
    FF_MINI_ITX
};

// The names with a trailing 2_0 or 3_0 carry a version. PCIEx2 and PCIEx16 also exist without one
// and are separate members, so PCIEx16 (11) does not equal PCIEx16_3_0 (10).
enum class CInterface : int32_t {
    PCI,
    PCIEx1,
    PCIEx2_2_0,
    PCIEx2_3_0,
    PCIEx2,
    PCIEx4_2_0,
    PCIEx4_3_0,
    PCIEx8_2_0,
    PCIEx8_3_0,
    PCIEx16_2_0,
    PCIEx16_3_0,
    PCIEx16,
    // Shown as "M.2", the same text as FormFactor::FF_M2, though the numbers differ: 12 here and 3
    // there.
    M2,
    SATA,
    MSATA
};

// The first member is spelled "none" in lower case, unlike None in VCPower, and an exact name
// lookup tells them apart: "None" finds nothing here, while the lookup that ignores case does find
// it. The display text is "None" for both.
enum class IntegratedGPU : int32_t { none, HD510, HD530, HD610, HD630, UHD610, UHD630, R5, R7, RXVega };

// Numbered 0, 1 and 2; the pin counts appear in the names and the display texts alone, so the
// value cannot be used as a count.
enum class MBPower : int32_t { MBP_20, MBP_20_4, MBP_24 };

// Zero already means a 4 pin connector here, so this enum has no way to say that there is none; a
// zero-initialised value reads as CPUP_4.
enum class CPUPower : int32_t { CPUP_4, CPUP_4_4, CPUP_8, CPUP_8_8 };

// Here zero does mean no connector, so the numbers are shifted against CPUPower: 2 is VC8 here,
// and 2 is CPUP_8 there, but 1 is VC6 against CPUP_4_4. Do not carry a number from one to the
// other.
enum class VCPower : int32_t { None, VC6, VC8, VC8_8 };

enum class CoolerType : int32_t { BoxCooler, WaterCooler };

enum class GMType : int32_t { GDDR2, GDDR3, GDDR4, GDDR5, GDDR5X, GDDR6 };

// V_NAND is the stored name, while the shown text is "3D V-NAND", so a shown text cannot be used
// for a lookup by member name.
enum class SSDMemoryType : int32_t { TLC, MLC, SLC, V_NAND };

// The names are in upper case and the shown texts are "x86" and "x64". Given "x86", the exact name
// lookup finds nothing and the one that ignores case returns X86.
enum class OSArchitecture : int32_t { X86, X64 };

// INFINITY is a <cmath> macro, so the member carries a trailing underscore; its stored name stays "INFINITY".
enum class LicenseDuration : int32_t { M1, M3, M6, Y1, Y2, Y4, INFINITY_ };

// With a single member, 0 is the one valid number, and any other stored value shows as "Unknown
// enum".
enum class SoundCard : int32_t { Realtek2 };

enum class LANController : int32_t { Gigabyte5 };

// DDR2_3 and DDR3_4 are boards and processors that take either of two types.
enum class RAMType : int32_t { DDR2, DDR3, DDR4, DDR2_3, DDR3_4 };

// The values run from 0 to 3 as units grow, but they are not factors: code that converts a size
// has to supply the factor itself.
enum class MemoryUnit : int32_t { Kb, Mb, Gb, Tb };

// Zero is NotInstalled, so a zero-initialised value starts out as a machine without drivers.
enum class OSDriversRelevance : int32_t { NotInstalled, OutDated, Fresh };

// Zero is Created, so a value that was merely zero-initialised cannot be told from one set to
// Created on purpose.
enum class HWSourceType : int32_t { Created, Bought, GivenByTask };

enum class PCCaseColor : int32_t { Red, Yellow, Green, Blue, Cyan, Purple, Pink, Violet, Gradient };

// Several members share their names with enums above, such as Socket, Chipset and RAMType. The
// scope keeps them apart: PCRequirementType::Socket is the number 1, while Socket alone outside
// this enum is the type.
enum class PCRequirementType : int32_t {
    Purpose,
    Socket,
    Chipset,
    CPUManufacturer,
    CPUBenchmark,
    RAMType,
    RAMSize,
    VideocardsBenchmark,
    TotalDriveMemorySize,
    SSD,
    M2SSD,
    PSPower,
    WaterCooler,
    InstallOS,
    Viruses,
    Drivers,
    TrashFiles,
    Games
};

// A plain result code, not a type made for throwing. None is 0, so a zero-initialised value means
// that no problem was found.
enum class BuildingException : int32_t {
    None,
    MotherBoardFormFactor,
    WrongSocket,
    MBCPUSupportedRAMConflict,
    MBRAMType,
    RAMCountLimit,
    MBRAMSizeLimit,
    MBRAMFrequencyLimit,
    CPURAMSizeLimit,
    CPURAMFrequencyLimit,
    RAMModelDifference,
    PCIESlotsLimit,
    VideoCardModelDifference,
    HDDSATALimit,
    SSDSATALimit,
    SSDM2Limit,
    PSMBPowerError,
    PSCPUPowerError,
    PSVCPowerError,
    PSSATAPowerError,
    CoolerNotSupportedSocket,
    InstallComponentBeforeContinuing,
    GPUMissing
};

// Member names, in value order.

template <> struct EnumTraits<Rarity> {
    using E = Rarity;
    // The row count is written by hand. More rows than the count do not compile; fewer leave
    // entries with value 0 and an empty name at the end, which an empty name would then match as
    // Ancient. The same holds for the tables below, so raise the count together with the rows.
    static constexpr std::array<EnumMember<E>, 7> members{{{E::Ancient, "Ancient"},
                                                           {E::Normal, "Normal"},
                                                           {E::Rare, "Rare"},
                                                           {E::UnReal, "UnReal"},
                                                           {E::Exclusive, "Exclusive"},
                                                           {E::Santa, "Santa"},
                                                           {E::Innovation, "Innovation"}}};
};

template <> struct EnumTraits<Purpose> {
    using E = Purpose;
    static constexpr std::array<EnumMember<E>, 3> members{
        {{E::Games, "Games"}, {E::Work, "Work"}, {E::Mining, "Mining"}}};
};

template <> struct EnumTraits<Socket> {
    using E = Socket;
    // Rows hold the identifier, not the shown text: "LGA2011_3" finds a member by name, whereas
    // "LGA 2011-3" has to go through EnumController::StringToEnum.
    static constexpr std::array<EnumMember<E>, 21> members{
        {{E::LGA775, "LGA775"},   {E::LGA1150, "LGA1150"},
         {E::LGA1151, "LGA1151"}, {E::LGA1151v2, "LGA1151v2"},
         {E::LGA1155, "LGA1155"}, {E::LGA1156, "LGA1156"},
         {E::LGA1356, "LGA1356"}, {E::LGA1366, "LGA1366"},
         {E::LGA2011, "LGA2011"}, {E::LGA2011_3, "LGA2011_3"},
         {E::LGA2066, "LGA2066"}, {E::LGA3647, "LGA3647"},
         {E::AM1, "AM1"},         {E::AM2, "AM2"},
         {E::AM3, "AM3"},         {E::AM3_PLUS, "AM3_PLUS"},
         {E::AM4, "AM4"},         {E::FM1, "FM1"},
         {E::FM2, "FM2"},         {E::FM2_PLUS, "FM2_PLUS"},
         {E::TR4, "TR4"}}};
};

template <> struct EnumTraits<Chipset> {
    using E = Chipset;
    // Here the row order matters beyond the name lookups, because EnumController reads the rows by
    // position to build its texts. If rows 8 and 9 were swapped, AMDA88 would be shown as "AMD
    // A88X", and no assertion would notice.
    static constexpr std::array<EnumMember<E>, 47> members{
        {{E::AMD760G, "AMD760G"},     {E::AMD770, "AMD770"},       {E::AMD880G, "AMD880G"},
         {E::AMD970, "AMD970"},       {E::AMDA68H, "AMDA68H"},     {E::AMDA70M, "AMDA70M"},
         {E::AMDA75, "AMDA75"},       {E::AMDA78, "AMDA78"},       {E::AMDA88, "AMDA88"},
         {E::AMDA88X, "AMDA88X"},     {E::AMDA320, "AMDA320"},     {E::AMDB350, "AMDB350"},
         {E::AMDB450, "AMDB450"},     {E::AMDX370, "AMDX370"},     {E::AMDX399, "AMDX399"},
         {E::AMDX470, "AMDX470"},     {E::INTELB75, "INTELB75"},   {E::INTELB150, "INTELB150"},
         {E::INTELB250, "INTELB250"}, {E::INTELB360, "INTELB360"}, {E::INTELB365, "INTELB365"},
         {E::INTELC232, "INTELC232"}, {E::INTELC236, "INTELC236"}, {E::INTELC242, "INTELC242"},
         {E::INTELC422, "INTELC422"}, {E::INTELC621, "INTELC621"}, {E::INTELG41, "INTELG41"},
         {E::INTELH61, "INTELH61"},   {E::INTELH81, "INTELH81"},   {E::INTELH110, "INTELH110"},
         {E::INTELH170, "INTELH170"}, {E::INTELH270, "INTELH270"}, {E::INTELH310, "INTELH310"},
         {E::INTELH370, "INTELH370"}, {E::INTELP55, "INTELP55"},   {E::INTELQ270, "INTELQ270"},
         {E::INTEL370, "INTEL370"},   {E::INTELX79, "INTELX79"},   {E::INTELX99, "INTELX99"},
         {E::INTELX299, "INTELX299"}, {E::INTELZ87, "INTELZ87"},   {E::INTELZ97, "INTELZ97"},
         {E::INTELZ170, "INTELZ170"}, {E::INTELZ270, "INTELZ270"}, {E::INTELZ370, "INTELZ370"},
         {E::INTELZ390, "INTELZ390"}, {E::INTELC612, "INTELC612"}}};
};

template <> struct EnumTraits<FormFactor> {
    using E = FormFactor;
    // The FF_ prefix is part of each stored name, so "ATX" finds no member by name while "FF_ATX"
    // does.
    static constexpr std::array<EnumMember<E>, 9> members{{{E::FF_1_8, "FF_1_8"},
                                                           {E::FF_2_5, "FF_2_5"},
                                                           {E::FF_3_5, "FF_3_5"},
                                                           {E::FF_M2, "FF_M2"},
                                                           {E::FF_ATX, "FF_ATX"},
                                                           {E::FF_MICRO_ATX, "FF_MICRO_ATX"},
                                                           {E::FF_MINI_ATX, "FF_MINI_ATX"},
                                                           {E::FF_EATX, "FF_EATX"},
                                                           {E::FF_MINI_ITX, "FF_MINI_ITX"}}};
};

template <> struct EnumTraits<CInterface> {
    using E = CInterface;
    // The names differ from the display texts in letter case as well as blanks: "PCIEx4_3_0" is
    // shown as "PCIe x4 3.0".
    static constexpr std::array<EnumMember<E>, 15> members{{{E::PCI, "PCI"},
                                                            {E::PCIEx1, "PCIEx1"},
                                                            {E::PCIEx2_2_0, "PCIEx2_2_0"},
                                                            {E::PCIEx2_3_0, "PCIEx2_3_0"},
                                                            {E::PCIEx2, "PCIEx2"},
                                                            {E::PCIEx4_2_0, "PCIEx4_2_0"},
                                                            {E::PCIEx4_3_0, "PCIEx4_3_0"},
                                                            {E::PCIEx8_2_0, "PCIEx8_2_0"},
                                                            {E::PCIEx8_3_0, "PCIEx8_3_0"},
                                                            {E::PCIEx16_2_0, "PCIEx16_2_0"},
                                                            {E::PCIEx16_3_0, "PCIEx16_3_0"},
                                                            {E::PCIEx16, "PCIEx16"},
                                                            {E::M2, "M2"},
                                                            {E::SATA, "SATA"},
                                                            {E::MSATA, "MSATA"}}};
};

template <> struct EnumTraits<IntegratedGPU> {
    using E = IntegratedGPU;
    static constexpr std::array<EnumMember<E>, 10> members{{{E::none, "none"},
                                                            {E::HD510, "HD510"},
                                                            {E::HD530, "HD530"},
                                                            {E::HD610, "HD610"},
                                                            {E::HD630, "HD630"},
                                                            {E::UHD610, "UHD610"},
                                                            {E::UHD630, "UHD630"},
                                                            {E::R5, "R5"},
                                                            {E::R7, "R7"},
                                                            {E::RXVega, "RXVega"}}};
};

template <> struct EnumTraits<MBPower> {
    using E = MBPower;
    static constexpr std::array<EnumMember<E>, 3> members{
        {{E::MBP_20, "MBP_20"}, {E::MBP_20_4, "MBP_20_4"}, {E::MBP_24, "MBP_24"}}};
};

template <> struct EnumTraits<CPUPower> {
    using E = CPUPower;
    static constexpr std::array<EnumMember<E>, 4> members{
        {{E::CPUP_4, "CPUP_4"}, {E::CPUP_4_4, "CPUP_4_4"}, {E::CPUP_8, "CPUP_8"}, {E::CPUP_8_8, "CPUP_8_8"}}};
};

template <> struct EnumTraits<VCPower> {
    using E = VCPower;
    static constexpr std::array<EnumMember<E>, 4> members{
        {{E::None, "None"}, {E::VC6, "VC6"}, {E::VC8, "VC8"}, {E::VC8_8, "VC8_8"}}};
};

template <> struct EnumTraits<CoolerType> {
    using E = CoolerType;
    static constexpr std::array<EnumMember<E>, 2> members{
        {{E::BoxCooler, "BoxCooler"}, {E::WaterCooler, "WaterCooler"}}};
};

template <> struct EnumTraits<GMType> {
    using E = GMType;
    static constexpr std::array<EnumMember<E>, 6> members{{{E::GDDR2, "GDDR2"},
                                                           {E::GDDR3, "GDDR3"},
                                                           {E::GDDR4, "GDDR4"},
                                                           {E::GDDR5, "GDDR5"},
                                                           {E::GDDR5X, "GDDR5X"},
                                                           {E::GDDR6, "GDDR6"}}};
};

template <> struct EnumTraits<SSDMemoryType> {
    using E = SSDMemoryType;
    static constexpr std::array<EnumMember<E>, 4> members{
        {{E::TLC, "TLC"}, {E::MLC, "MLC"}, {E::SLC, "SLC"}, {E::V_NAND, "V_NAND"}}};
};

template <> struct EnumTraits<OSArchitecture> {
    using E = OSArchitecture;
    static constexpr std::array<EnumMember<E>, 2> members{{{E::X86, "X86"}, {E::X64, "X64"}}};
};

template <> struct EnumTraits<LicenseDuration> {
    using E = LicenseDuration;
    // The last row is the one place where the identifier and the name part. A lookup must ask for
    // "INFINITY", as "INFINITY_" finds nothing; the macro does not touch the text inside quotes.
    static constexpr std::array<EnumMember<E>, 7> members{{{E::M1, "M1"},
                                                           {E::M3, "M3"},
                                                           {E::M6, "M6"},
                                                           {E::Y1, "Y1"},
                                                           {E::Y2, "Y2"},
                                                           {E::Y4, "Y4"},
                                                           {E::INFINITY_, "INFINITY"}}};
};

template <> struct EnumTraits<SoundCard> {
    using E = SoundCard;
    static constexpr std::array<EnumMember<E>, 1> members{{{E::Realtek2, "Realtek2"}}};
};

template <> struct EnumTraits<LANController> {
    using E = LANController;
    static constexpr std::array<EnumMember<E>, 1> members{{{E::Gigabyte5, "Gigabyte5"}}};
};

template <> struct EnumTraits<RAMType> {
    using E = RAMType;
    // The combined types are members of their own, numbers 3 and 4, not bit flags. DDR2_3 equals
    // neither DDR2 nor DDR3, so a compatibility test has to spell out the pairs it accepts.
    static constexpr std::array<EnumMember<E>, 5> members{{{E::DDR2, "DDR2"},
                                                           {E::DDR3, "DDR3"},
                                                           {E::DDR4, "DDR4"},
                                                           {E::DDR2_3, "DDR2_3"},
                                                           {E::DDR3_4, "DDR3_4"}}};
};

template <> struct EnumTraits<MemoryUnit> {
    using E = MemoryUnit;
    static constexpr std::array<EnumMember<E>, 4> members{
        {{E::Kb, "Kb"}, {E::Mb, "Mb"}, {E::Gb, "Gb"}, {E::Tb, "Tb"}}};
};

template <> struct EnumTraits<OSDriversRelevance> {
    using E = OSDriversRelevance;
    static constexpr std::array<EnumMember<E>, 3> members{
        {{E::NotInstalled, "NotInstalled"}, {E::OutDated, "OutDated"}, {E::Fresh, "Fresh"}}};
};

template <> struct EnumTraits<HWSourceType> {
    using E = HWSourceType;
    static constexpr std::array<EnumMember<E>, 3> members{
        {{E::Created, "Created"}, {E::Bought, "Bought"}, {E::GivenByTask, "GivenByTask"}}};
};

template <> struct EnumTraits<PCCaseColor> {
    using E = PCCaseColor;
    // Gradient is the last row and number 8, so a colour added later takes 9 and comes after it.
    static constexpr std::array<EnumMember<E>, 9> members{{{E::Red, "Red"},
                                                           {E::Yellow, "Yellow"},
                                                           {E::Green, "Green"},
                                                           {E::Blue, "Blue"},
                                                           {E::Cyan, "Cyan"},
                                                           {E::Purple, "Purple"},
                                                           {E::Pink, "Pink"},
                                                           {E::Violet, "Violet"},
                                                           {E::Gradient, "Gradient"}}};
};

template <> struct EnumTraits<PCRequirementType> {
    using E = PCRequirementType;
    // Inside this struct E::Purpose and E::Socket are requirement members, not the enums of those
    // names. Equal names have different numbers elsewhere: "Games" is 17 here and 0 in Purpose, so
    // a name must be looked up with the right enum.
    static constexpr std::array<EnumMember<E>, 18> members{{{E::Purpose, "Purpose"},
                                                            {E::Socket, "Socket"},
                                                            {E::Chipset, "Chipset"},
                                                            {E::CPUManufacturer, "CPUManufacturer"},
                                                            {E::CPUBenchmark, "CPUBenchmark"},
                                                            {E::RAMType, "RAMType"},
                                                            {E::RAMSize, "RAMSize"},
                                                            {E::VideocardsBenchmark, "VideocardsBenchmark"},
                                                            {E::TotalDriveMemorySize, "TotalDriveMemorySize"},
                                                            {E::SSD, "SSD"},
                                                            {E::M2SSD, "M2SSD"},
                                                            {E::PSPower, "PSPower"},
                                                            {E::WaterCooler, "WaterCooler"},
                                                            {E::InstallOS, "InstallOS"},
                                                            {E::Viruses, "Viruses"},
                                                            {E::Drivers, "Drivers"},
                                                            {E::TrashFiles, "TrashFiles"},
                                                            {E::Games, "Games"}}};
};

template <> struct EnumTraits<BuildingException> {
    using E = BuildingException;
    // The names are matched as whole strings, so near twins such as "MBRAMSizeLimit" (6) and
    // "CPURAMSizeLimit" (8) stay apart. A code without a row here would still compile but would
    // have no name, and IsEnumMember would deny it.
    static constexpr std::array<EnumMember<E>, 23> members{
        {{E::None, "None"},
         {E::MotherBoardFormFactor, "MotherBoardFormFactor"},
         {E::WrongSocket, "WrongSocket"},
         {E::MBCPUSupportedRAMConflict, "MBCPUSupportedRAMConflict"},
         {E::MBRAMType, "MBRAMType"},
         {E::RAMCountLimit, "RAMCountLimit"},
         {E::MBRAMSizeLimit, "MBRAMSizeLimit"},
         {E::MBRAMFrequencyLimit, "MBRAMFrequencyLimit"},
         {E::CPURAMSizeLimit, "CPURAMSizeLimit"},
         {E::CPURAMFrequencyLimit, "CPURAMFrequencyLimit"},
         {E::RAMModelDifference, "RAMModelDifference"},
         {E::PCIESlotsLimit, "PCIESlotsLimit"},
         {E::VideoCardModelDifference, "VideoCardModelDifference"},
         {E::HDDSATALimit, "HDDSATALimit"},
         {E::SSDSATALimit, "SSDSATALimit"},
         {E::SSDM2Limit, "SSDM2Limit"},
         {E::PSMBPowerError, "PSMBPowerError"},
         {E::PSCPUPowerError, "PSCPUPowerError"},
         {E::PSVCPowerError, "PSVCPowerError"},
         {E::PSSATAPowerError, "PSSATAPowerError"},
         {E::CoolerNotSupportedSocket, "CoolerNotSupportedSocket"},
         {E::InstallComponentBeforeContinuing, "InstallComponentBeforeContinuing"},
         {E::GPUMissing, "GPUMissing"}}};
};

} // namespace pcw
