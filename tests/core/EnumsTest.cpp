/*
 * Pins down the numbers, names and display texts of the program's enums. One group walks each
 * member table and checks that value equals index, then fixes a few numbers by hand. The other
 * group goes through EnumController in both directions: member to text, and text back to member.
 * The direction back works for six enums only, and a text that matches nothing yields member zero,
 * so the tests treat a returned zero with care.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/EnumController.h"
#include "core/Enums.h"

namespace pcw {
namespace {

// Stored items keep enums as numbers, so every member must sit at its index and keep its count.
template <class E> void ExpectDenseMembers(size_t expectedCount) {
    const auto& members = EnumTraits<E>::members;
    EXPECT_EQ(members.size(), expectedCount);
    std::set<std::string_view> names;
    for (size_t i = 0; i < members.size(); ++i) {
        // A value must equal its position, so a member inserted in the middle of an enum with
        // explicit numbers, or a table row out of place, fails here with the member's name.
        EXPECT_EQ(static_cast<size_t>(members[i].value), i) << members[i].name;
        // The second half of the pair insert returns is false when the name was already in the
        // set.
        EXPECT_TRUE(names.insert(members[i].name).second) << "duplicate name " << members[i].name;
    }
}

// The counts are written out by hand, so adding or removing a member fails this test until the
// number is changed on purpose.
TEST(EnumsTest, MembersAreNumberedInOrderWithDistinctNames) {
    ExpectDenseMembers<Rarity>(7);
    ExpectDenseMembers<Purpose>(3);
    ExpectDenseMembers<Socket>(21);
    ExpectDenseMembers<Chipset>(47);
    ExpectDenseMembers<FormFactor>(9);
    ExpectDenseMembers<CInterface>(15);
    ExpectDenseMembers<IntegratedGPU>(10);
    ExpectDenseMembers<MBPower>(3);
    ExpectDenseMembers<CPUPower>(4);
    ExpectDenseMembers<VCPower>(4);
    ExpectDenseMembers<CoolerType>(2);
    ExpectDenseMembers<GMType>(6);
    ExpectDenseMembers<SSDMemoryType>(4);
    ExpectDenseMembers<OSArchitecture>(2);
    ExpectDenseMembers<LicenseDuration>(7);
    ExpectDenseMembers<SoundCard>(1);
    ExpectDenseMembers<LANController>(1);
    ExpectDenseMembers<RAMType>(5);
    ExpectDenseMembers<MemoryUnit>(4);
    ExpectDenseMembers<OSDriversRelevance>(3);
    ExpectDenseMembers<HWSourceType>(3);
    ExpectDenseMembers<PCCaseColor>(9);
    ExpectDenseMembers<PCRequirementType>(18);
    ExpectDenseMembers<BuildingException>(23);
}

// Numbering and counts would still hold if two members swapped places in both enum and table.
// Fixed numbers catch that for these members. Some sit at the very end, such as TR4 at 20 of 21
// sockets and INTELC612 at 46 of 47 chipsets, so they also move when something is inserted before
// them.
TEST(EnumsTest, StoredNumbersOfLandmarkMembers) {
    EXPECT_EQ(static_cast<int>(Socket::LGA2066), 10);
    EXPECT_EQ(static_cast<int>(Socket::TR4), 20);
    EXPECT_EQ(static_cast<int>(Chipset::AMDX370), 13);
    EXPECT_EQ(static_cast<int>(Chipset::INTEL370), 36);
    EXPECT_EQ(static_cast<int>(Chipset::INTELC612), 46);
    EXPECT_EQ(static_cast<int>(CInterface::M2), 12);
    EXPECT_EQ(static_cast<int>(PCRequirementType::PSPower), 11);
    EXPECT_EQ(static_cast<int>(BuildingException::CoolerNotSupportedSocket), 20);
    EXPECT_EQ(static_cast<int>(BuildingException::GPUMissing), 22);
    // INFINITY is a macro in the C math header, so the identifier carries an underscore that the
    // member name must not show.
    EXPECT_EQ(EnumMemberName(LicenseDuration::INFINITY_), "INFINITY");
}

struct TextCase {
    std::string got;
    std::string expected;
};

TEST(EnumControllerTest, DisplayTexts) {
    using C = EnumController;
    // The texts are produced while the table is built, so a failure is reported by row index.
    // Santa, Innovation, Work and Mining are real members that still print "Unknown enum". Spacing
    // differs by enum: CPUPower gives "8 + 8 pin", VCPower gives "8+8 pin".
    const std::vector<TextCase> cases = {
        {C::EnumToString(Rarity::UnReal), "UnReal"},
        {C::EnumToString(Rarity::Santa), "Unknown enum"},
        {C::EnumToString(Rarity::Innovation), "Unknown enum"},
        {C::EnumToString(Purpose::Games), "Games"},
        {C::EnumToString(Purpose::Work), "Unknown enum"},
        {C::EnumToString(Purpose::Mining), "Unknown enum"},
        {C::EnumToString(Socket::LGA1151v2), "LGA 1151 v2"},
        {C::EnumToString(Socket::LGA2011_3), "LGA 2011-3"},
        {C::EnumToString(Socket::AM3_PLUS), "AM3+"},
        {C::EnumToString(Socket::FM2_PLUS), "FM2+"},
        {C::EnumToString(Chipset::AMD760G), "AMD 760G"},
        {C::EnumToString(Chipset::AMDA88X), "AMD A88X"},
        {C::EnumToString(Chipset::AMDX370), "AMD X370"},
        {C::EnumToString(Chipset::INTEL370), "INTEL 370"},
        {C::EnumToString(Chipset::INTELC612), "INTEL C612"},
        {C::EnumToString(FormFactor::FF_1_8), "\"1.8"},
        {C::EnumToString(FormFactor::FF_3_5), "\"3.5"},
        {C::EnumToString(FormFactor::FF_EATX), "E-ATX"},
        {C::EnumToString(FormFactor::FF_MINI_ITX), "MINI ITX"},
        {C::EnumToString(CInterface::PCIEx2), "PCIe x2"},
        {C::EnumToString(CInterface::PCIEx16_3_0), "PCIe x16 3.0"},
        {C::EnumToString(CInterface::M2), "M.2"},
        {C::EnumToString(IntegratedGPU::none), "None"},
        {C::EnumToString(IntegratedGPU::UHD630), "Intol UHD Graphics 630"},
        {C::EnumToString(IntegratedGPU::RXVega), "RMD Radeon RX Vega"},
        {C::EnumToString(MBPower::MBP_20_4), "20 + 4 pin"},
        {C::EnumToString(CPUPower::CPUP_8_8), "8 + 8 pin"},
        {C::EnumToString(VCPower::VC8_8), "8+8 pin"},
        {C::EnumToString(CoolerType::WaterCooler), "Water Cooler"},
        {C::EnumToString(GMType::GDDR5X), "GDDR5X"},
        {C::EnumToString(SSDMemoryType::V_NAND), "3D V-NAND"},
        {C::EnumToString(OSArchitecture::X64), "x64"},
        {C::EnumToString(LicenseDuration::M1), "1 MONTH"},
        {C::EnumToString(LicenseDuration::INFINITY_), "INFINITY"},
        {C::EnumToString(SoundCard::Realtek2), "Realtek 2"},
        {C::EnumToString(LANController::Gigabyte5), "Gigabyte 5"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
}

// The number of members and -1 are just outside; stored data may hold either.
template <class E> void ExpectUnknownOutside() {
    const auto count = static_cast<int32_t>(EnumTraits<E>::members.size());
    // The near misses on both sides come with the extremes of int32_t, so a bounds check that
    // tests just one end, or that breaks on a negative number, shows up.
    for (int32_t n : {-1, count, count + 100, INT32_MIN, INT32_MAX})
        EXPECT_EQ(EnumController::EnumToString(static_cast<E>(n)), "Unknown enum") << n;
}

// These are the seventeen enums whose texts DisplayTexts samples; the other seven have their
// numbering checked above but no text checked here.
TEST(EnumControllerTest, NonMemberNumbersPrintUnknown) {
    ExpectUnknownOutside<Rarity>();
    ExpectUnknownOutside<Purpose>();
    ExpectUnknownOutside<Socket>();
    ExpectUnknownOutside<Chipset>();
    ExpectUnknownOutside<FormFactor>();
    ExpectUnknownOutside<CInterface>();
    ExpectUnknownOutside<IntegratedGPU>();
    ExpectUnknownOutside<MBPower>();
    ExpectUnknownOutside<CPUPower>();
    ExpectUnknownOutside<VCPower>();
    ExpectUnknownOutside<CoolerType>();
    ExpectUnknownOutside<GMType>();
    ExpectUnknownOutside<SSDMemoryType>();
    ExpectUnknownOutside<OSArchitecture>();
    ExpectUnknownOutside<LicenseDuration>();
    ExpectUnknownOutside<SoundCard>();
    ExpectUnknownOutside<LANController>();
}

// Filters are chosen by text, so every text must lead back to its own member.
template <class E> void ExpectTextsReadBack() {
    std::set<std::string> seen;
    for (const auto& m : EnumTraits<E>::members) {
        const std::string text = EnumController::EnumToString(m.value);
        // A member without a text could not be chosen by text at all. ASSERT leaves this helper at
        // the first such member, and the later enums still run.
        ASSERT_NE(text, "Unknown enum") << m.name;
        EXPECT_TRUE(seen.insert(text).second) << "duplicate text " << text;
        // Member zero would pass even if no text were ever matched, because a miss also gives
        // zero; the members after it are what prove the look-up. The uniqueness check above
        // matters for the same reason: two members sharing a text could not both come back.
        EXPECT_EQ(EnumController::StringToEnum<E>(text), m.value) << m.name << " via \"" << text << "\"";
    }
}

TEST(EnumControllerTest, EveryTextReadsBackToItsMember) {
    ExpectTextsReadBack<FormFactor>();
    ExpectTextsReadBack<Socket>();
    ExpectTextsReadBack<Chipset>();
    ExpectTextsReadBack<IntegratedGPU>();
    ExpectTextsReadBack<VCPower>();
    ExpectTextsReadBack<CoolerType>();
}

TEST(EnumControllerTest, TextsThatDoNotMatchGiveMemberZero) {
    using C = EnumController;
    // Matching is exact. Against this one hit, the next lines change the case, drop the space and
    // add a trailing space, and each falls back to LGA775, which is member zero.
    EXPECT_EQ(C::StringToEnum<Socket>("LGA 2066"), Socket::LGA2066);
    EXPECT_EQ(C::StringToEnum<Socket>("lga 2066"), Socket::LGA775);
    EXPECT_EQ(C::StringToEnum<Socket>("LGA2066"), Socket::LGA775); // a member name is not a text
    EXPECT_EQ(C::StringToEnum<Socket>("LGA 2066 "), Socket::LGA775);
    EXPECT_EQ(C::StringToEnum<FormFactor>("M.2"), FormFactor::FF_M2);
    // This is the spelling CPUPower uses. VCPower writes "8+8 pin", so the text misses and gives
    // None.
    EXPECT_EQ(C::StringToEnum<VCPower>("8 + 8 pin"), VCPower::None);
    EXPECT_EQ(C::StringToEnum<Chipset>("AMD X370"), Chipset::AMDX370);
    // The text printed for a non-member is not a key either, so it reads as member zero like other
    // misses.
    EXPECT_EQ(C::StringToEnum<IntegratedGPU>("Unknown enum"), IntegratedGPU::none);
    EXPECT_EQ(C::StringToEnum<CoolerType>(""), CoolerType::BoxCooler);
}

TEST(EnumControllerTest, EnumsOutsideTheSixNeverReadBack) {
    using C = EnumController;
    EXPECT_EQ(C::StringToEnum<Rarity>("Rare"), Rarity::Ancient);
    // "M.2" is exactly what EnumToString gives for CInterface::M2, yet the result is PCI, member
    // zero. For enums outside the six, even a correct text is not matched.
    EXPECT_EQ(C::StringToEnum<CInterface>("M.2"), CInterface::PCI);
    EXPECT_EQ(C::StringToEnum<LicenseDuration>("1 YEAR"), LicenseDuration::M1);
    EXPECT_EQ(C::StringToEnum<MBPower>("24 pin"), MBPower::MBP_20);
}

} // namespace
} // namespace pcw
