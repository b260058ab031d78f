// The PC record, the part checks and the power-on check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/JSON.h"
#include "core/PC.h"
#include "tests/core/PCSamples.h"

namespace pcw {
namespace {

using namespace pc_samples;

// "[WARNING] MBRAMSizeLimit (32GB)": what a task says, with its arguments.
std::string Describe(const BuildingTask& task) {
    // ToString leaves the arguments out of warnings and errors, so they are added here. Without
    // them a check that reported the wrong limit would go unnoticed.
    std::string s = task.ToString();
    // args is optional: a task that carries none gets no brackets.
    if (task.args) {
        s += " (";
        for (size_t i = 0; i < task.args->size(); ++i)
            s += (i ? ", " : "") + (*task.args)[i];
        s += ")";
    }
    return s;
}

// Puts each line on a row of its own in a failure message. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += "\n  " + l;
    return s;
}

// Every task the check reports, in order; fails the test if the check touched the PC.
template <class Part> std::vector<std::string> Reported(const PC& pc, const Part& part) {
    // The JSON text serves as a snapshot of the whole PC, so a change to a serialized member shows
    // up without comparing fields one by one.
    const std::string before = JSON::To(pc);
    std::vector<std::string> tasks;
    // The callback runs once per reported task, and the list keeps that order. Each task is turned
    // into text at once, so no reference to it outlives the call.
    pc.AddHW(part, [&](const BuildingTask& t) { tasks.push_back(Describe(t)); });
    EXPECT_EQ(JSON::To(pc), before) << "the check changed the PC";
    return tasks;
}

// Closes the list when a part may go in, also after warnings. In the cases below an error stands
// without it.
const std::string kDone = "[TASK COMPLETED]";

// run builds its PC and part when it is called, so the cases share no state. expected is the full
// list in order, so an extra task fails the case just as a missing one does.
struct CheckCase {
    std::string name;
    std::function<std::vector<std::string>()> run;
    std::vector<std::string> expected;
};

// Starts from the PC that passes all checks and applies one edit, so a reported task can be traced
// to that edit.
PC Built(std::function<void(PC&)> edit) {
    PC pc = FullPC();
    edit(pc);
    return pc;
}

// Each case puts one part against one PC. Warnings come before the completed task, and an error is
// the sole entry of its list. The arguments in brackets are mostly the limit or the connector of
// the part already installed.
std::vector<CheckCase> CheckCases() {
    return {
        {"case always fits", [] { return Reported(PC(), Tower()); }, {kDone}},
        {"board form factor the case lacks",
         [] {
             // The sample case takes ATX and micro ATX. The PC holds nothing but the case, which
             // is all that a board needs before it.
             MotherBoard b = Board();
             b.ff = FormFactor::FF_MINI_ITX;
             PC pc;
             pc.pcCase = Tower();
             return Reported(pc, b);
         },
         {"[ERROR] MotherBoardFormFactor (MINI ITX)"}},
        {"processor of another socket",
         [] {
             // The board's socket is named first, then the processor's.
             CPU c = Processor();
             c.socket = Socket::AM4;
             return Reported(FullPC(), c);
         },
         {"[ERROR] WrongSocket (LGA 1151, AM4)"}},
        {"first stick above board and processor limits",
         [] {
             // Clearing the sticks makes the new one the first, so there is no maker to compare
             // with. Its 64 GB exceed the board's 32 and the lowered 16 of the processor, and the
             // board's warning comes first.
             PC pc = Built([](PC& p) {
                 p.RAMs.clear();
                 p.cpu->maxSupportedMemorySize = MemorySize(16.0f, MemoryUnit::Gb);
             });
             return Reported(pc, Stick("BIG01", "Memtex", 64.0f));
         },
         {"[WARNING] MBRAMSizeLimit (32GB)", "[WARNING] CPURAMSizeLimit (16GB)", kDone}},
        {"stick of exactly the limit",
         [] { return Reported(Built([](PC& p) { p.RAMs.clear(); }), Stick("EQ001", "Memtex", 32.0f)); },
         {kDone}},
        {"third stick of another maker",
         [] {
             // The two installed sticks share a maker, so the one warning comes from the new
             // stick.
             PC pc = Built([](PC& p) { p.RAMs = {Stick("R1"), Stick("R2")}; });
             return Reported(pc, Stick("R3", "Quickmem"));
         },
         {"[WARNING] RAMModelDifference", kDone}},
        {"one warning however many sticks differ",
         [] {
             // The new stick differs from all three installed ones, and these differ among
             // themselves, yet the warning must not repeat for each.
             PC pc = Built([](PC& p) { p.RAMs = {Stick("R1", "A"), Stick("R2", "B"), Stick("R3", "C")}; });
             return Reported(pc, Stick("R4", "D"));
         },
         {"[WARNING] RAMModelDifference", kDone}},
        {"all slots taken: the error alone",
         [] {
             // The fifth stick is also of another maker and too large, but a full board ends the
             // check before those warnings are reached.
             PC pc = Built([](PC& p) { p.RAMs = {Stick("R1"), Stick("R2"), Stick("R3"), Stick("R4")}; });
             return Reported(pc, Stick("R5", "Quickmem", 64.0f));
         },
         {"[ERROR] RAMCountLimit (4)"}},
        {"DDR4 stick on a DDR3 board",
         [] {
             // The arguments are the board's type and then the stick's.
             return Reported(Built([](PC& p) { p.motherBoard->ramType = SupportedRAMType(RAMType::DDR3); }),
                             Stick());
         },
         {"[ERROR] MBRAMType (DDR3, DDR4)"}},
        {"DDR4 stick on a DDR3_4 board",
         [] {
             return Reported(Built([](PC& p) { p.motherBoard->ramType = SupportedRAMType(RAMType::DDR3_4); }),
                             Stick());
         },
         {kDone}},
        {"DDR3 stick on a DDR3_4 board",
         [] {
             // The sample's DDR4 stick is removed so that the DDR3 stick is judged against the
             // board alone.
             RAM r = Stick();
             r.ramType = RAMType::DDR3;
             PC pc = Built([](PC& p) {
                 p.motherBoard->ramType = SupportedRAMType(RAMType::DDR3_4);
                 p.RAMs.clear();
             });
             return Reported(pc, r);
         },
         {kDone}},
        {"third card in two slots",
         [] {
             // All three cards share a model, so the slot limit of 2 is the only thing to report.
             return Reported(Built([](PC& p) { p.videoCards = {Card("V1"), Card("V2")}; }), Card("V3"));
         },
         {"[ERROR] PCIESlotsLimit (2)"}},
        {"second card of another model",
         [] { return Reported(FullPC(), Card("V2", "G2080")); },
         {"[WARNING] VideoCardModelDifference", kDone}},
        {"third hard disk beside two SATA SSDs",
         [] {
             // The hard disk check counts hard disks alone: this is the third of 4, and the two
             // SSDs do not matter to it.
             PC pc = Built([](PC& p) {
                 p.HDDs = {Disk("H1"), Disk("H2")};
                 p.SSDs = {Flash("S1"), Flash("S2")};
             });
             return Reported(pc, Disk("H3"));
         },
         {kDone}},
        {"hard disk beyond the ports",
         [] {
             return Reported(Built([](PC& p) {
                                 p.HDDs = {Disk("H1"), Disk("H2"), Disk("H3"), Disk("H4")};
                             }),
                             Disk("H5"));
         },
         {"[ERROR] HDDSATALimit (4)"}},
        {"third SATA SSD beside two hard disks",
         [] {
             // The SATA SSD check counts both kinds of drive: 2 hard disks and 2 SSDs already fill
             // the 4 ports.
             PC pc = Built([](PC& p) {
                 p.HDDs = {Disk("H1"), Disk("H2")};
                 p.SSDs = {Flash("S1"), Flash("S2")};
             });
             return Reported(pc, Flash("S3"));
         },
         {"[ERROR] SSDSATALimit (4)"}},
        {"M.2 SSD with the SATA ports full",
         [] {
             // An M.2 drive is counted against the board's M.2 slot, which is still free, and not
             // against the SATA ports.
             PC pc = Built([](PC& p) {
                 p.HDDs = {Disk("H1"), Disk("H2")};
                 p.SSDs = {Flash("S1"), Flash("S2")};
             });
             return Reported(pc, Flash("N1", true));
         },
         {kDone}},
        {"second M.2 SSD in one slot",
         [] { return Reported(Built([](PC& p) { p.SSDs = {Flash("N1", true)}; }), Flash("N2", true)); },
         {"[ERROR] SSDM2Limit (1)"}},
        {"20-pin supply on a 24-pin board",
         [] {
             // The argument names what the board needs, not what the supply offers.
             PowerSupply s = Supply();
             s.mbPower = MBPower::MBP_20;
             return Reported(FullPC(), s);
         },
         {"[ERROR] PSMBPowerError (24 pin)"}},
        {"20-pin supply on a 20+4-pin board",
         [] {
             // A 20+4 connector on the board is not met by a 20-pin supply either.
             PowerSupply s = Supply();
             s.mbPower = MBPower::MBP_20;
             return Reported(Built([](PC& p) { p.motherBoard->mbPower = MBPower::MBP_20_4; }), s);
         },
         {"[ERROR] PSMBPowerError (20+4 pin)"}},
        {"4+4 supply on an 8-pin board",
         [] {
             // The two halves of a 4+4 plug together serve an 8-pin socket.
             PowerSupply s = Supply();
             s.cpuPower = CPUPower::CPUP_4_4;
             return Reported(FullPC(), s);
         },
         {kDone}},
        {"8-pin supply on an 8+8 board",
         [] {
             // One 8-pin plug covers only half of an 8+8 socket.
             return Reported(Built([](PC& p) { p.motherBoard->cpuPower = CPUPower::CPUP_8_8; }), Supply());
         },
         {"[ERROR] PSCPUPowerError (8+8 pin)"}},
        {"4-pin supply on a 4+4 board",
         [] {
             PowerSupply s = Supply();
             s.cpuPower = CPUPower::CPUP_4;
             return Reported(Built([](PC& p) { p.motherBoard->cpuPower = CPUPower::CPUP_4_4; }), s);
         },
         {"[ERROR] PSCPUPowerError (4+4 pin)"}},
        {"two plugs for two VC8 cards",
         [] {
             // Each VC8 card takes one of the supply's two 6+2 plugs.
             return Reported(Built([](PC& p) { p.videoCards = {Card("V1"), Card("V2")}; }), Supply());
         },
         {kDone}},
        {"two plugs for one VC8_8 card",
         [] {
             // A VC8_8 card takes both plugs by itself.
             return Reported(Built([](PC& p) { p.videoCards = {Card("V1", "G1", VCPower::VC8_8)}; }),
                             Supply());
         },
         {kDone}},
        {"two plugs for a VC8_8 and a VC6 card",
         [] {
             // The cards need 2 + 1 = 3 plugs and the supply has 2. Both share the model G1, which
             // leaves power as the one difference from the case before.
             PC pc = Built([](PC& p) {
                 p.videoCards = {Card("V1", "G1", VCPower::VC8_8), Card("V2", "G1", VCPower::VC6)};
             });
             return Reported(pc, Supply());
         },
         {"[ERROR] PSVCPowerError"}},
        {"too few SATA plugs",
         [] {
             // The hard disk and the SATA SSD need two plugs and the supply has one. The M.2 drive
             // is not counted.
             PowerSupply s = Supply();
             s.countOfSATA = 1;
             return Reported(Built([](PC& p) { p.SSDs = {Flash("S1"), Flash("N1", true)}; }), s);
         },
         {"[ERROR] PSSATAPowerError"}},
        {"M.2 SSDs need no SATA plug",
         [] {
             // The hard disk takes the one plug, and the M.2 drive needs none.
             PowerSupply s = Supply();
             s.countOfSATA = 1;
             return Reported(Built([](PC& p) { p.SSDs = {Flash("N1", true)}; }), s);
         },
         {kDone}},
        {"cooler for other sockets",
         [] {
             // The sample cooler also lists LGA1151, so the list is narrowed to AM4. The argument
             // is the socket of the board.
             Cooler c = Fan();
             c.suppSockets = {Socket::AM4};
             return Reported(FullPC(), c);
         },
         {"[ERROR] CoolerNotSupportedSocket (LGA 1151)"}},
        {"stick before a processor",
         [] { return Reported(Built([](PC& p) { p.cpu.reset(); }), Stick()); },
         {"[ERROR] InstallComponentBeforeContinuing"}},
        {"board before a case",
         [] { return Reported(PC(), Board()); },
         {"[ERROR] InstallComponentBeforeContinuing"}},
    };
}

TEST(PCAssemblyTest, EachCheckReportsItsTasksInOrder) {
    for (const CheckCase& c : CheckCases()) {
        const std::vector<std::string> got = c.run();
        // EXPECT and not ASSERT, so one failing case does not hide those after it. The joined list
        // shows what was really reported.
        EXPECT_EQ(got, c.expected) << c.name << ":" << Join(got);
    }
}

// Callers may recognise success by address, so the check has to pass on the shared object itself
// and not a copy.
TEST(PCAssemblyTest, CompletedIsTheOneSharedConstantTask) {
    static_assert(std::is_const_v<decltype(BuildingTask::COMPLETED)>);
    // Keeping the address past the callback is sound because the expected target is a static
    // member, which outlives the temporary PC.
    const BuildingTask* seen = nullptr;
    FullPC().AddHW(Fan(), [&](const BuildingTask& t) { seen = &t; });
    EXPECT_EQ(seen, &BuildingTask::COMPLETED);
    // A caller decorating its own copy leaves the shared one alone.
    BuildingTask copy = *seen;
    // The setters return the task itself and so can be chained. They change the copy's flags and
    // arguments, and the checks below confirm that the shared task has neither.
    copy.SetWarning().SetArgs({"x"});
    EXPECT_TRUE(BuildingTask::COMPLETED.isCompleted);
    EXPECT_FALSE(BuildingTask::COMPLETED.isWarning);
    EXPECT_FALSE(BuildingTask::COMPLETED.args.has_value());
}

// Passing no callback is allowed: the check must skip the report and not call an empty function.
// The stick and the board take different paths through the checks, so both are tried.
TEST(PCAssemblyTest, AnEmptyCallbackIsNoCrash) {
    FullPC().AddHW(Stick("X"), BuildingResult());
    FullPC().AddHW(Board(), BuildingResult());
}

TEST(BuildingTaskTest, TextForms) {
    BuildingTask warning(BuildingException::RAMModelDifference);
    warning.SetWarning();
    BuildingTask error(BuildingException::GPUMissing);
    error.SetError();
    // With neither flag set, ToString falls back to the task's JSON. The exception appears there
    // as its number, 2 for WrongSocket, so renumbering the enumeration changes this text.
    BuildingTask neither(BuildingException::WrongSocket);
    neither.SetArgs({"a"});
    EXPECT_FALSE(warning.isCompleted);
    EXPECT_EQ(BuildingTask::COMPLETED.ToString(), "[TASK COMPLETED]");
    EXPECT_EQ(warning.ToString(), "[WARNING] RAMModelDifference");
    EXPECT_EQ(error.ToString(), "[ERROR] GPUMissing");
    EXPECT_EQ(
        neither.ToString(),
        "[Unknown Task Result]{\"isCompleted\":false,\"isWarning\":false,\"isError\":false,\"exception\":2,"
        "\"args\":[\"a\"]}");
}

// ---- completeness and the power-on check --------------------------------------------------------------

TEST(PCAssemblyTest, CompletenessNeedsEverySlotAndADriveButNoCard) {
    struct Case {
        std::string name;
        std::function<void(PC&)> edit;
        bool complete;
    };
    const std::vector<Case> cases = {
        {"full", [](PC&) {}, true},
        {"no card", [](PC& p) { p.videoCards.clear(); }, true},
        {"only an SSD",
         [](PC& p) {
             // One drive of either kind is enough, so the hard disk makes way for an SSD.
             p.HDDs.clear();
             p.SSDs = {Flash()};
         },
         true},
        {"no drive", [](PC& p) { p.HDDs.clear(); }, false},
        {"no stick", [](PC& p) { p.RAMs.clear(); }, false},
        {"no case", [](PC& p) { p.pcCase.reset(); }, false},
        {"no board", [](PC& p) { p.motherBoard.reset(); }, false},
        {"no processor", [](PC& p) { p.cpu.reset(); }, false},
        {"no supply", [](PC& p) { p.powerSupply.reset(); }, false},
        {"no cooler", [](PC& p) { p.cooler.reset(); }, false},
        {"a zero record for a cooler", [](PC& p) { p.cooler = Cooler(); }, false},
    };
    // The last case holds a cooler object whose fields are all defaults. It must count as missing,
    // so having a value in the slot is not enough for completeness.
    for (const Case& c : cases)
        EXPECT_EQ(Built(c.edit).isCompleted(), c.complete) << c.name;
}

// GetBuildingExceptions puts the parts of a finished PC through the checks again and returns
// warnings and errors without the completed tasks. An empty list therefore means that the PC
// starts with nothing to report.
TEST(PCAssemblyTest, PowerOnCheckReplaysEveryPart) {
    struct Case {
        std::string name;
        std::function<void(PC&)> edit;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"full PC starts", [](PC&) {}, {}},
        {"no card and no integrated graphics", [](PC& p) { p.videoCards.clear(); }, {"[ERROR] GPUMissing"}},
        {"no card but integrated graphics",
         [](PC& p) {
             // The sample processor has no integrated graphics, so it has to be given some before
             // the card can be left out.
             p.videoCards.clear();
             p.cpu->integratedGPU = IntegratedGPU::HD630;
         },
         {}},
        {"two sticks of different makers",
         [](PC& p) {
             // Replaying means that R1 meets no other stick and R2 is compared with R1, so the
             // pair gives one warning and not two.
             p.RAMs = {Stick("R1"), Stick("R2", "Quickmem")};
         },
         {"[WARNING] RAMModelDifference"}},
        {"errors and warnings in replay order, part in whatever the outcome",
         [](PC& p) {
             // The expected order is processor, cards, sticks, supply. V2 differs from V1 and
             // gives the warning, and V3 exceeds the 2 slots. V3 still counts afterwards: three
             // VC8 cards need 3 plugs and the supply has 2, which gives the last error.
             p.cpu->socket = Socket::AM4;
             p.RAMs = {Stick("R1"), Stick("R2", "Quickmem")};
             p.videoCards = {Card("V1"), Card("V2", "G2080"), Card("V3")};
         },
         {"[ERROR] WrongSocket (LGA 1151, AM4)", "[WARNING] VideoCardModelDifference",
          "[ERROR] PCIESlotsLimit (2)", "[WARNING] RAMModelDifference", "[ERROR] PSVCPowerError"}},
        {"incomplete PC", [](PC& p) { p.HDDs.clear(); }, {"[ERROR] InstallComponentBeforeContinuing"}},
    };
    for (const Case& c : cases) {
        const PC pc = Built(c.edit);
        // Replaying must work on something other than the PC itself, which has to read the same
        // afterwards.
        const std::string before = JSON::To(pc);
        std::vector<std::string> got;
        for (const BuildingTask& t : pc.GetBuildingExceptions())
            got.push_back(Describe(t));
        EXPECT_EQ(got, c.expected) << c.name << ":" << Join(got);
        EXPECT_EQ(JSON::To(pc), before) << c.name;
    }
}

// ---- stored forms ---------------------------------------------------------------------------------

TEST(PCRecordTest, NewPCHoldsTheDefaults) {
    // A new PC has no parts, but its start time is already readable. An inactive PC therefore
    // never holds an empty date that a later read would have to handle.
    const PC pc;
    EXPECT_EQ(pc.source, HWSourceType::Created);
    EXPECT_TRUE(pc.hwHash.empty());
    EXPECT_FALSE(pc.miningInfo.active);
    EXPECT_EQ(pc.miningInfo.perfomance, 0.0f);
    EXPECT_TRUE(pc.miningInfo.startDateTime.TryToDateTime().has_value());
    EXPECT_FALSE(pc.pcCase || pc.motherBoard || pc.cpu || pc.powerSupply || pc.cooler || pc.bios);
    EXPECT_FALSE(pc.softWare.IsOSInstalled());
    EXPECT_EQ(pc.softWare.driversRelevance, OSDriversRelevance::NotInstalled);
}

TEST(PCRecordTest, MembersInDeclaredOrder) {
    const std::string json = JSON::To(PC());
    const std::vector<std::string> names = {
        "source", "hwHash", "miningInfo", "pcCase",      "motherBoard", "cpu",      "videoCards",
        "RAMs",   "HDDs",   "SSDs",       "powerSupply", "cooler",      "softWare", "bios"};
    size_t at = 0;
    for (const auto& n : names) {
        // Each search starts at the previous hit, so a member written too early is not found and
        // fails the test. The slots of a new PC are empty, so no part's own hwHash can be mistaken
        // for the PC's.
        const size_t found = json.find("\"" + n + "\":", at);
        ASSERT_NE(found, std::string::npos) << n << " in " << json;
        at = found;
    }
    // This form writes an empty slot as null, while the plain form tested below writes a zero
    // record.
    EXPECT_NE(json.find("\"pcCase\":null"), std::string::npos);
}

TEST(PCRecordTest, PlainFormMissingPartsReadBackAsAbsent) {
    // The PC lacks a cooler but has a BIOS and a hash, so the round trip covers a missing part and
    // optional data that is present.
    PC pc = FullPC();
    pc.cooler.reset();
    pc.InitializeBIOS();
    pc.CreateHWHash();
    auto back = JSON::UFrom<PC>(JSON::UTo(pc));
    ASSERT_TRUE(back);
    // The plain form writes the missing cooler as a zero record.
    EXPECT_TRUE(back->cooler.has_value());
    // After reading the plain form, has_value says true for a part that is not there. Code that
    // asks whether a part is installed has to use the Installed accessors, which return null for a
    // zero record.
    EXPECT_EQ(back->InstalledCooler(), nullptr);
    EXPECT_FALSE(back->isCompleted());
    EXPECT_NE(back->InstalledCase(), nullptr);
    EXPECT_EQ(back->GetFactoryCost(), pc.GetFactoryCost());
    // Turns zero records back into empty slots. After that the general form matches the original
    // PC exactly.
    back->DropEmptySlots();
    EXPECT_FALSE(back->cooler.has_value());
    EXPECT_EQ(JSON::To(*back), JSON::To(pc));

    // A PC without a BIOS comes back the same way. Its overclocking multiplier must be the neutral
    // 1, not the 0 of a blank record.
    PC noBios = FullPC();
    auto plain = JSON::UFrom<PC>(JSON::UTo(noBios));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->InstalledBIOS(), nullptr);
    EXPECT_EQ(plain->GetOveclockingPerfomanceMultiplier(), 1.0f);
}

TEST(PCRecordTest, CopySharesNothingAndHashesAreNew) {
    PC pc = FullPC();
    pc.CreateHWHash();
    EXPECT_EQ(pc.hwHash.size(), 5u);
    PC copy = pc.Copy();
    EXPECT_EQ(JSON::To(copy), JSON::To(pc));
    // Changes one value inside a vector and one inside an optional part, so that sharing in either
    // kind of storage would show in the original.
    copy.RAMs.front().wear = 1.0f;
    copy.cpu->frequency = 1;
    EXPECT_EQ(pc.RAMs.front().wear, 100.0f);
    EXPECT_EQ(pc.cpu->frequency, 3400);
    // The setter returns the PC itself and not a copy, so calls can be chained on it.
    EXPECT_EQ(&pc.SetPCSource(HWSourceType::GivenByTask), &pc);
    EXPECT_EQ(pc.source, HWSourceType::GivenByTask);
    // The general form needs no DropEmptySlots: reading it and writing it again gives the same
    // text.
    auto general = JSON::From<PC>(JSON::To(pc));
    ASSERT_TRUE(general);
    EXPECT_EQ(JSON::To(*general), JSON::To(pc));
}

TEST(SoftWareTest, InstallStoresTheSystem) {
    SoftWare s;
    OS os = OS::LINUX;
    EXPECT_TRUE(s.InstallOS(os));
    EXPECT_TRUE(s.IsOSInstalled());
    EXPECT_EQ(s.os.osName, "LINUX");
    // IsOSInstalled answers true while this field stays false, so the field is no substitute for
    // the method.
    EXPECT_FALSE(s.OSInstalled);
}

} // namespace
} // namespace pcw
