// Order requirements against a PC, part changes between two PCs and the stolen-parts test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/JSON.h"
#include "core/PC.h"
#include "core/PCRequirement.h"
#include "engine/Log.h"
#include "tests/core/PCSamples.h"

namespace pcw {
namespace {

using namespace pc_samples;

// Wraps a typed value in the JsonValue form that CheckRequirement takes, so a row can give an
// enum, a number or a MemorySize and still go through the same JSON conversion.
template <class T> JsonValue V(const T& v) {
    return JSON::ToValue(v);
}
JsonValue Text(const std::string& s) {
    return JSON::ToValue(s);
}

// Rows that use this assign it over the whole PC, so what was done to the old PC, InitializeBIOS
// included, is gone. Viruses and trash are not set here: the "clean system" and "no junk" rows
// rely on a new install having neither.
PC WithOS() {
    PC pc = FullPC();
    pc.softWare.InstallOS(OS::LINUX);
    // Set after InstallOS, so these values stand whatever the install itself writes.
    pc.softWare.driversRelevance = OSDriversRelevance::Fresh;
    pc.softWare.programs = {OSProgram::CHROME};
    return pc;
}

// One table row. The edit runs on a new sample PC whose BIOS is already initialized; then the
// requirement of this type and value must give the expected answer.
struct Case {
    std::string name;
    std::function<void(PC&)> edit;
    PCRequirementType type;
    JsonValue value;
    bool expected;
};

// Builds the rows for EachKindAgainstAPC. The benchmark scores are computed from the samples
// instead of written as numbers, so the "met exactly" rows still hold when a sample part changes.
std::vector<Case> Cases() {
    const auto none = [](PC&) {};
    // Taken from a PC prepared as in the test loop, FullPC and then InitializeBIOS, because the
    // row compares at the exact limit. The same score must pass, and a requirement 1.0 higher must
    // fail.
    const float cpuScore = [] {
        PC pc = FullPC();
        pc.InitializeBIOS();
        return pc.GetBenchmarkEvaluation().cpu;
    }();
    // The score of one default card, which the untouched sample PC has to reach.
    const float vcScore = Card().GetBenchmarkEvaluation();
    using T = PCRequirementType;
    return {
        {"purpose: a work card among game parts", [](PC& p) { p.videoCards[0].purpose = Purpose::Work; },
         T::Purpose, V(Purpose::Games), false},
        {"purpose: game parts, no card", [](PC& p) { p.videoCards.clear(); }, T::Purpose, V(Purpose::Games),
         true},
        {"purpose: the board is for work", [](PC& p) { p.motherBoard->purpose = Purpose::Work; }, T::Purpose,
         V(Purpose::Games), false},
        {"socket", none, T::Socket, V(Socket::LGA1151), true},
        {"socket differs", none, T::Socket, V(Socket::AM4), false},
        {"chipset", none, T::Chipset, V(Chipset::INTELZ270), true},
        {"chipset differs", none, T::Chipset, V(Chipset::AMDB450), false},
        {"processor maker", none, T::CPUManufacturer, Text("Corelon"), true},
        {"processor maker, letter case counts", none, T::CPUManufacturer, Text("corelon"), false},
        {"processor score met exactly", none, T::CPUBenchmark, V(cpuScore), true},
        {"processor score missed", none, T::CPUBenchmark, V(cpuScore + 1.0f), false},
        {"memory type", none, T::RAMType, V(RAMType::DDR4), true},
        {"a DDR3_4 board does not meet DDR4",
         [](PC& p) { p.motherBoard->ramType = SupportedRAMType(RAMType::DDR3_4); }, T::RAMType,
         V(RAMType::DDR4), false},
        {"16GB from two 8 GB sticks",
         [](PC& p) {
             // Stick sizes are added up: 8 GB + 8 GB reaches 16 GB exactly, and reaching the limit
             // is enough.
             p.RAMs = {Stick("R1"), Stick("R2")};
         },
         T::RAMSize, V(MemorySize(16.0f, MemoryUnit::Gb)), true},
        {"16GB from one 16384 MB stick",
         [](PC& p) {
             p.RAMs = {Stick()};
             // Units are converted before comparing, with a factor of 1024: 16384 MB / 1024 = 16
             // GB.
             p.RAMs[0].sizeOfRAM = MemorySize(16384.0f, MemoryUnit::Mb);
         },
         T::RAMSize, V(MemorySize(16.0f, MemoryUnit::Gb)), true},
        {"16GB not from 12 GB",
         [](PC& p) {
             // 8 GB + 4 GB = 12 GB, short of 16 GB, so two sticks alone do not satisfy the size.
             p.RAMs = {Stick("R1", "M", 8.0f), Stick("R2", "M", 4.0f)};
         },
         T::RAMSize, V(MemorySize(16.0f, MemoryUnit::Gb)), false},
        {"video score met", none, T::VideocardsBenchmark, V(vcScore), true},
        {"video score from integrated graphics",
         [](PC& p) {
             // Without a card the score has to come from the processor's graphics, and HD630 must
             // reach 400.
             p.videoCards.clear();
             p.cpu->integratedGPU = IntegratedGPU::HD630;
         },
         T::VideocardsBenchmark, V(400.0f), true},
        {"1 TB from a 500 GB disk and a 524 GB SSD",
         [](PC& p) {
             // Hard disks and SSDs count together, and a terabyte is 1024 GB: 500 + 524 = 1024
             // passes. That is also why the 1000 GB disk in the next row fails.
             p.HDDs = {Disk("H1", 500.0f)};
             p.SSDs = {Flash("S1", false, 524.0f)};
         },
         T::TotalDriveMemorySize, V(MemorySize(1.0f, MemoryUnit::Tb)), true},
        {"1 TB not from 1000 GB", [](PC& p) { p.HDDs = {Disk("H1", 1000.0f)}; }, T::TotalDriveMemorySize,
         V(MemorySize(1.0f, MemoryUnit::Tb)), false},
        {"2.5-inch SSD: only M.2 ones", [](PC& p) { p.SSDs = {Flash("N1", true)}; }, T::SSD, JsonValue(),
         false},
        {"2.5-inch SSD among M.2 ones",
         [](PC& p) {
             // The second argument of Flash marks an M.2 drive. One drive without it is enough for
             // the SSD kind, even beside an M.2 one; the row above shows that M.2 drives alone do
             // not count.
             p.SSDs = {Flash("N1", true), Flash("S1")};
         },
         T::SSD, JsonValue(), true},
        {"M.2 SSD", [](PC& p) { p.SSDs = {Flash("N1", true)}; }, T::M2SSD, JsonValue("null"), true},
        {"M.2 SSD: none", none, T::M2SSD, JsonValue(), false},
        {"supply power", none, T::PSPower, V(600), true},
        {"supply power missed", none, T::PSPower, V(601), false},
        {"water cooler: a box cooler", none, T::WaterCooler, JsonValue(), false},
        {"water cooler", [](PC& p) { p.cooler->coolerType = CoolerType::WaterCooler; }, T::WaterCooler,
         JsonValue(), true},
        {"system: none installed", none, T::InstallOS, Text(""), false},
        {"viruses: no system", none, T::Viruses, JsonValue(), false},
        {"drivers: no system", none, T::Drivers, JsonValue(), false},
        {"junk: no system", none, T::TrashFiles, JsonValue(), false},
        {"games: no system", [](PC& p) { p.softWare.programs = {OSProgram::CHROME}; }, T::Games,
         Text("CHROME"), false},
        {"system by name", [](PC& p) { p = WithOS(); }, T::InstallOS, Text("LINUX"), true},
        {"system of another name", [](PC& p) { p = WithOS(); }, T::InstallOS, Text("Wintar"), false},
        {"clean system", [](PC& p) { p = WithOS(); }, T::Viruses, JsonValue(), true},
        {"a virus",
         [](PC& p) {
             // The PC is replaced first and infected second; in the other order the assignment
             // would wipe out the virus.
             p = WithOS();
             p.softWare.viruses = 1;
         },
         T::Viruses, JsonValue(), false},
        {"fresh drivers", [](PC& p) { p = WithOS(); }, T::Drivers, JsonValue(), true},
        {"outdated drivers",
         [](PC& p) {
             // Only the driver state differs from the "fresh drivers" row, so the false result
             // comes from it alone.
             p = WithOS();
             p.softWare.driversRelevance = OSDriversRelevance::OutDated;
         },
         T::Drivers, JsonValue(), false},
        {"no junk", [](PC& p) { p = WithOS(); }, T::TrashFiles, JsonValue(), true},
        {"junk",
         [](PC& p) {
             // WithOS must come before the trash size here too, or the junk would be overwritten.
             p = WithOS();
             p.softWare.trashSize = 3;
         },
         T::TrashFiles, JsonValue(), false},
        {"program installed", [](PC& p) { p = WithOS(); }, T::Games, Text("CHROME"), true},
        {"program missing", [](PC& p) { p = WithOS(); }, T::Games, Text("WALL"), false},
        {"a kind that is no member", none, static_cast<T>(99), V(1), false},
        {"a value that does not read", none, T::Socket, JsonValue("\"LGA1151\""), false},
        {"an enum value given as a text of its number", none, T::Socket, Text("2"), true},
        {"socket of a PC without a board", [](PC& p) { p.motherBoard.reset(); }, T::Socket,
         V(Socket::LGA1151), false},
        {"supply power of a PC without a supply", [](PC& p) { p.powerSupply.reset(); }, T::PSPower, V(1),
         false},
    };
}

// Runs the whole table through CheckRequirement. Missing parts, an unknown kind and an unreadable
// value must give false like an ordinary unmet requirement.
TEST(RequirementsTest, EachKindAgainstAPC) {
    engine::Log::SetEcho(false); // a value that does not read is logged by the reader
    engine::LogCapture log;
    for (const Case& c : Cases()) {
        // A new PC for each row keeps one edit from reaching the next. The BIOS is initialized
        // before the edit, while the board and supply that some rows remove are still there.
        PC pc = FullPC();
        pc.InitializeBIOS();
        c.edit(pc);
        EXPECT_EQ(pc.CheckRequirement(c.type, c.value), c.expected) << c.name << " [" << c.value.text << "]";
    }
}

TEST(RequirementsTest, ValuesAfterTheOrderRoundTrip) {
    // Order generation stores each value through the general form, so the check sees JSON values.
    auto back = JSON::From<JsonValue>(JSON::To(V(MemorySize(16.0f, MemoryUnit::Gb))));
    // Stops the test here on a failed read, since the optional is dereferenced below.
    ASSERT_TRUE(back);
    PC pc = FullPC();
    pc.RAMs = {Stick("R1"), Stick("R2")};
    EXPECT_TRUE(pc.CheckRequirement(PCRequirementType::RAMSize, *back));
    // The text form drops the outer JSON quotes and undoes the escapes, so the inner quotes around
    // 10 survive. For a number it drops the surrounding blanks.
    EXPECT_EQ(RequirementValueText(Text("Wintar \"10\"")), "Wintar \"10\"");
    EXPECT_EQ(RequirementValueText(JsonValue(" 12.5 ")), "12.5");
}

// ---- part changes ------------------------------------------------------------------------------------

std::vector<std::string> Names(const std::vector<HWCategory>& categories) {
    // Keeps the order of the categories, so comparing with a plain list checks their order as well
    // as their names.
    std::vector<std::string> out;
    for (const auto& c : categories)
        out.push_back(c.name);
    return out;
}

// Parts are matched by hwHash within their category. Position, wear and frequency do not count as
// a change, while a new hash does, even on the same model.
TEST(RequirementsTest, PartChangesByIdentity) {
    // Two sticks and two cards with different hashes give the cases something to swap, replace or
    // remove. Each case works on a copy, so this PC stays the common reference.
    const PC original = [] {
        PC pc = FullPC();
        pc.RAMs = {Stick("R1"), Stick("R2")};
        pc.videoCards = {Card("V1"), Card("V2")};
        pc.SSDs = {Flash("S1")};
        return pc;
    }();
    struct Change {
        std::string name;
        std::function<void(PC&)> edit;
        std::vector<std::string> expected;
    };
    const std::vector<Change> cases = {
        {"nothing", [](PC&) {}, {}},
        {"sticks in the other order", [](PC& p) { std::swap(p.RAMs[0], p.RAMs[1]); }, {}},
        {"worn and overclocked in place",
         [](PC& p) {
             // Both fields change but the hashes stay, so no category may be reported.
             p.videoCards[0].wear = 3.0f;
             p.cpu->frequency = 5000;
         },
         {}},
        {"a stick for a new copy of the same model", [](PC& p) { p.RAMs[1].hwHash = "R9"; }, {"RAM"}},
        {"one stick removed", [](PC& p) { p.RAMs.pop_back(); }, {"RAM"}},
        {"everything",
         [](PC& p) {
             // One part of each category gets a new hash. The second stick and the second card
             // keep theirs, yet RAM and VIDEOCARD each appear, and just once. The expected list
             // also fixes the order, from the case to the power supply.
             p.pcCase->hwHash = "x1";
             p.motherBoard->hwHash = "x2";
             p.cpu->hwHash = "x3";
             p.RAMs[0].hwHash = "x4";
             p.videoCards[0].hwHash = "x5";
             p.HDDs[0].hwHash = "x6";
             p.SSDs[0].hwHash = "x7";
             p.cooler->hwHash = "x8";
             p.powerSupply->hwHash = "x9";
         },
         {"PC CASE", "MOTHERBOARD", "CPU", "RAM", "VIDEOCARD", "HDD", "SSD", "COOLER", "POWER SUPPLY"}},
        {"a cooler taken out", [](PC& p) { p.cooler.reset(); }, {"COOLER"}},
    };
    for (const Change& c : cases) {
        PC changed = original;
        c.edit(changed);
        EXPECT_EQ(Names(changed.GetHWChanges(original)), c.expected) << c.name;
        // The comparison is symmetric: a stick removed on one side is a stick added on the other,
        // and both give RAM.
        EXPECT_EQ(Names(original.GetHWChanges(changed)), c.expected) << c.name << ", the other way";
    }
}

// A PC counts as having stolen parts when some changed category is not in the allowed list.
TEST(RequirementsTest, StolenPartsOutsideTheAllowedCategories) {
    PC original = FullPC();
    original.videoCards = {Card("V1"), Card("V2")};
    // Made from texts, as an order's stored list is: compared by name.
    const std::vector<HWCategory> allowed = {HWCategory(std::string("RAM")),
                                             HWCategory(std::string("VIDEOCARD"))};

    PC caseSwapped = original;
    // A case swap is outside RAM and VIDEOCARD, so it counts as stolen.
    caseSwapped.pcCase->hwHash = "OTHER";
    EXPECT_TRUE(caseSwapped.IsStolenParts(original, allowed));

    PC cardsSwapped = original;
    // Both cards are replaced, but the category is allowed, so the number of changed parts does
    // not matter.
    cardsSwapped.videoCards = {Card("N1"), Card("N2")};
    EXPECT_FALSE(cardsSwapped.IsStolenParts(original, allowed));
    EXPECT_FALSE(original.IsStolenParts(original, {}));
    // With an empty list the card swap accepted above becomes stolen, while the unchanged PC still
    // passes.
    EXPECT_TRUE(cardsSwapped.IsStolenParts(original, {}));
}

} // namespace
} // namespace pcw
