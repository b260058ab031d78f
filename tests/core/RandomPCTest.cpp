// Random PCs from the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/core/PCSamples.h"

namespace pcw {
namespace {

using namespace pc_samples;

// Makes a catalogue entry of kind P from a sample part. The caller must name P, since it appears
// in no argument, while T is deduced.
template <class P, class T> P Entry(const T& obj) {
    P p;
    p.model = obj.model;
    p.obj = obj;
    // p.obj is a copy, so the sample keeps its id. With the id blank here, an id seen on a random
    // PC cannot come from the sample.
    p.obj.hwHash.clear();
    return p;
}

// One of each part, all fitting: the sample parts as a catalogue.
HWPattern SmallCatalogue() {
    // One entry per kind leaves no choice of model, so a test that edits entry 0 controls what is
    // drawn. The SSDs are the exception, with a 2.5-inch and an M.2 drive, as those use different
    // connectors on the board.
    HWPattern p;
    p.pcCaseList = {Entry<PCCasePattern>(Tower())};
    p.motherBoardList = {Entry<MotherBoardPattern>(Board())};
    p.cpuList = {Entry<CPUPattern>(Processor())};
    p.ramList = {Entry<RAMPattern>(Stick())};
    p.videoCardList = {Entry<VideoCardPattern>(Card())};
    p.hddList = {Entry<HDDPattern>(Disk())};
    p.ssdList = {Entry<SSDPattern>(Flash()), Entry<SSDPattern>(Flash("", true))};
    p.powerSupplyList = {Entry<PowerSupplyPattern>(Supply())};
    p.coolerList = {Entry<CoolerPattern>(Fan())};
    return p;
}

// A new fixture object is built for each test, so each starts with its own engine and the same
// seed. Tests either hand a catalogue to Each or load one and call PC::GenerateRandom themselves.
class RandomPCTest : public ::testing::Test {
protected:
    // The fixed seed makes the draws, and so a failure, repeat from one run to the next. It is set
    // once per test and not again between catalogues, so adding or reordering cases in a table
    // changes the draws of the later ones.
    void SetUp() override {
        engine::Log::SetEcho(false);
        Random::Shared().Seed(2024);
    }
    engine::Engine run; // a fresh run: an empty catalogue

    // Runs `draws` random PCs on the catalogue and hands each to check.
    void Each(const HWPattern& catalogue, int draws, const std::function<void(const PC&)>& check) {
        LoadHWDB(catalogue);
        for (int i = 0; i < draws; ++i) {
            std::optional<PC> pc = PC::GenerateRandom();
            // A fatal assertion returns only from the function it stands in. This one ends the
            // draws of this call, before an empty optional is dereferenced, but the calling test
            // carries on; one inside check leaves just that callback.
            ASSERT_TRUE(pc) << "draw " << i;
            check(*pc);
        }
    }
};

TEST_F(RandomPCTest, IsCompleteOfNewPartsWithIdsAndABIOS) {
    // Kept outside the callback so that processor ids are compared across all 50 PCs.
    std::set<std::string> ids;
    Each(SmallCatalogue(), 50, [&](const PC& pc) {
        EXPECT_TRUE(pc.isCompleted());
        EXPECT_TRUE(pc.GetBuildingExceptions().empty());
        EXPECT_EQ(pc.source, HWSourceType::Created);
        EXPECT_EQ(pc.hwHash.size(), 5u);
        ASSERT_TRUE(pc.bios);
        // The sample processor runs at 3400, and 3400 / 100 = 34: the PC arrives with its BIOS
        // defaults already filled.
        EXPECT_EQ(pc.bios->cpuClockMultiplier, 34);
        EXPECT_FALSE(pc.softWare.IsOSInstalled());
        EXPECT_FALSE(pc.miningInfo.active);
        EXPECT_EQ(pc.pcCase->wear, 100.0f);
        EXPECT_EQ(pc.RAMs.front().wear, 100.0f);
        EXPECT_EQ(pc.RAMs.front().hwHash.size(), 5u);
        EXPECT_TRUE(ids.insert(pc.cpu->hwHash).second) << "every part has its own id";
        // Violet is an excluded upper bound: colours from it upwards must not be drawn.
        EXPECT_LT(static_cast<int>(pc.pcCase->color), static_cast<int>(PCCaseColor::Violet));
    });
}

TEST_F(RandomPCTest, CountsFollowTheBoard) {
    struct Case {
        std::string name;
        std::function<void(HWPattern&)> edit;
        std::function<void(const PC&, std::set<std::string>&)> check;
        std::set<std::string> seen; // every outcome that must turn up
    };
    const auto count = [](const std::string& what, size_t n) { return what + "=" + std::to_string(n); };
    // Outcomes are compared as whole sets, so a case fails both when a listed outcome never turns
    // up and when an unlisted one does. The counts stop one short of the board's slots: 4 memory
    // slots give at most 3 sticks, and 2 give one.
    const std::vector<Case> cases = {
        {"4 memory slots: 1 to 3 sticks",
         [](HWPattern&) {},
         [&](const PC& pc, std::set<std::string>& s) { s.insert(count("RAM", pc.RAMs.size())); },
         {"RAM=1", "RAM=2", "RAM=3"}},
        {"2 memory slots: one stick",
         [](HWPattern& p) { p.motherBoardList[0].obj.countRAM = 2; },
         [&](const PC& pc, std::set<std::string>& s) { s.insert(count("RAM", pc.RAMs.size())); },
         {"RAM=1"}},
        {"a 16 GB model on a 32 GB board: at most two sticks",
         [](HWPattern& p) {
             // Five slots alone would allow four sticks. At 16 GB each, the 32 GB limit is reached
             // with two, so here the size decides and not the slots.
             p.motherBoardList[0].obj.countRAM = 5;
             p.ramList[0].obj.sizeOfRAM = MemorySize(16.0f, MemoryUnit::Gb);
         },
         [&](const PC& pc, std::set<std::string>& s) { s.insert(count("RAM", pc.RAMs.size())); },
         {"RAM=1", "RAM=2"}},
        {"2 x16 slots, no integrated graphics: one card",
         [](HWPattern&) {},
         [&](const PC& pc, std::set<std::string>& s) { s.insert(count("VC", pc.videoCards.size())); },
         {"VC=1"}},
        {"2 x16 slots, integrated graphics: none or one",
         [](HWPattern& p) { p.cpuList[0].obj.integratedGPU = IntegratedGPU::UHD630; },
         [&](const PC& pc, std::set<std::string>& s) { s.insert(count("VC", pc.videoCards.size())); },
         {"VC=0", "VC=1"}},
        {"2 SATA ports and 1 M.2 slot: one 2.5-inch SSD only",
         [](HWPattern& p) {
             // One SATA port and one M.2 slot must stay free. That leaves one port for a drive and
             // no M.2 slot, and the expected outcome gives that port to a 2.5-inch SSD, not to a
             // disk.
             p.motherBoardList[0].obj.sataC = 2;
             p.motherBoardList[0].obj.M2C = 1;
         },
         [&](const PC& pc, std::set<std::string>& s) {
             // The form factor is part of the label so that an M.2 drive, which would also read
             // SSD=1, counts as a different outcome.
             s.insert(count("HDD", pc.HDDs.size()) + " " + count("SSD", pc.SSDs.size()) +
                      (pc.SSDs.empty() ? "" : " " + EnumController::EnumToString(pc.SSDs[0].formFactor)));
         },
         {"HDD=0 SSD=1 \"2.5"}},
        {"drives leave a SATA port and an M.2 slot free",
         [](HWPattern& p) {
             p.motherBoardList[0].obj.sataC = 4;
             p.motherBoardList[0].obj.M2C = 2;
         },
         [&](const PC& pc, std::set<std::string>& s) {
             // Disks and 2.5-inch SSDs use the same ports, so the SATA count starts from the
             // disks. The conditional in the loop picks the counter itself, not its value, so the
             // increment reaches m2 or sata.
             size_t sata = pc.HDDs.size(), m2 = 0;
             for (const SSD& d : pc.SSDs)
                 (d.formFactor == FormFactor::FF_M2 ? m2 : sata)++;
             // 4 ports less one free allow 1 to 3 SATA drives, and 2 slots less one allow at most
             // one M.2 drive. The two further labels prove that the draws also reach fuller
             // builds, since small ones alone would fit as well.
             s.insert(sata >= 1 && sata <= 3 && m2 <= 1 ? "fits" : "overfull");
             if (pc.HDDs.size() == 2) s.insert("two disks");
             if (m2 == 1) s.insert("an M.2 SSD");
         },
         {"fits", "two disks", "an M.2 SSD"}},
    };
    for (const Case& c : cases) {
        HWPattern p = SmallCatalogue();
        c.edit(p);
        std::set<std::string> seen;
        Each(p, 300, [&](const PC& pc) { c.check(pc, seen); });
        EXPECT_EQ(seen, c.seen) << c.name;
    }
}

TEST_F(RandomPCTest, SupplyIsTheFirstThatPowersTheCards) {
    HWPattern p = SmallCatalogue();
    // The card is made to need more than the weak supply's single connector. Each candidate listed
    // before the expected one then has its own reason to be passed over: too few connectors, then
    // the Exclusive rarity.
    p.videoCardList[0].obj.vcPower = VCPower::VC8_8;
    PowerSupply weak = Supply();
    weak.model = "Weak";
    weak.countOfPCIE_6_2 = 1;
    PowerSupply exclusive = Supply();
    exclusive.model = "Gold";
    exclusive.rarity = Rarity::Exclusive;
    PowerSupply pricey = Supply();
    // Fits the card and stands before the sample supply in the list. Its 900 dollars must not
    // count against it, and the last entry must not be reached.
    pricey.model = "Pricey";
    pricey.factoryPrice = 900.0f;
    p.powerSupplyList = {Entry<PowerSupplyPattern>(weak), Entry<PowerSupplyPattern>(exclusive),
                         Entry<PowerSupplyPattern>(pricey), Entry<PowerSupplyPattern>(Supply())};
    // Twenty equal results show that the supply is picked by list order and not at random among
    // those that fit.
    Each(p, 20, [](const PC& pc) { EXPECT_EQ(pc.powerSupply->model, "Pricey"); });
}

TEST_F(RandomPCTest, RaritiesLeftOutPerKind) {
    // Each added entry copies a fitting sample and changes only model name and rarity, so rarity
    // is the one reason left to reject it. The sample parts are Ancient, which is why the callback
    // can test for that value.
    HWPattern p = SmallCatalogue();
    PCCase santaCase = Tower();
    santaCase.model = "Santa box";
    santaCase.rarity = Rarity::Santa;
    p.pcCaseList.push_back(Entry<PCCasePattern>(santaCase));
    CPU innovation = Processor();
    innovation.model = "Lab chip";
    innovation.rarity = Rarity::Innovation;
    p.cpuList.push_back(Entry<CPUPattern>(innovation));
    VideoCard santaCard = Card();
    santaCard.model = "Sleigh";
    santaCard.rarity = Rarity::Santa;
    p.videoCardList.push_back(Entry<VideoCardPattern>(santaCard));
    Cooler exclusive = Fan();
    exclusive.model = "Gold fan";
    exclusive.rarity = Rarity::Exclusive;
    p.coolerList.push_back(Entry<CoolerPattern>(exclusive));
    Each(p, 100, [](const PC& pc) {
        EXPECT_EQ(pc.pcCase->rarity, Rarity::Ancient);
        EXPECT_EQ(pc.cpu->rarity, Rarity::Ancient);
        for (const VideoCard& c : pc.videoCards)
            EXPECT_EQ(c.rarity, Rarity::Ancient);
        EXPECT_EQ(pc.cooler->rarity, Rarity::Ancient);
    });
}

TEST_F(RandomPCTest, NoCompletePCGivesNoneAndALogLine) {
    struct Case {
        std::string name;
        std::function<void(HWPattern&)> edit;
    };
    // The first four edits each break one requirement and leave the other kinds as they were. With
    // a single entry in the edited kind there is nothing to fall back on: a 64 GB stick, for
    // instance, is over the limit by itself.
    const std::vector<Case> cases = {
        {"no supply powers the card", [](HWPattern& p) { p.powerSupplyList[0].obj.countOfPCIE_6_2 = 0; }},
        {"the memory model is above the limits",
         [](HWPattern& p) { p.ramList[0].obj.sizeOfRAM = MemorySize(64.0f, MemoryUnit::Gb); }},
        {"no cooler for the socket", [](HWPattern& p) { p.coolerList[0].obj.suppSockets = {Socket::AM4}; }},
        {"no case", [](HWPattern& p) { p.pcCaseList.clear(); }},
        {"an empty catalogue", [](HWPattern& p) { p = HWPattern(); }},
    };
    for (const Case& c : cases) {
        HWPattern p = SmallCatalogue();
        c.edit(p);
        LoadHWDB(p);
        // Created after the catalogue is loaded, so lines written while loading are not captured.
        // The count must be exactly one, however many tries the generator makes.
        engine::LogCapture log;
        EXPECT_FALSE(PC::GenerateRandom()) << c.name;
        EXPECT_EQ(log.Count("[RANDOM PC] The catalogue gave no complete PC"), 1u) << c.name;
    }
}

// The memory clock limit is the processor's for the stick's own type, whatever memory the
// processor names as its own.
TEST_F(RandomPCTest, MemoryFollowsTheProcessorsLimitForTheSticksType) {
    struct Case {
        std::string name;
        RAMType cpuType;        // the processor's own memory type
        RAMType stickType;      // the board's and the stick's
        float ddr2, ddr3, ddr4; // the processor's clock limits
        int clock;              // the stick's
        bool fits;
    };
    // A clock equal to the limit still fits. With limits of 800 for DDR2 and 1333 for DDR3, a DDR3
    // stick at 1333 passes although it is above the DDR2 limit; with the DDR3 limit at 1066 it no
    // longer does.
    const std::vector<Case> cases = {
        {"DDR2 processor, DDR2 stick at its limit", RAMType::DDR2, RAMType::DDR2, 800, 0, 0, 800, true},
        {"DDR2 processor, DDR2 stick above its limit", RAMType::DDR2, RAMType::DDR2, 667, 0, 0, 800, false},
        {"DDR2/DDR3 processor, DDR3 stick", RAMType::DDR2_3, RAMType::DDR3, 800, 1333, 0, 1333, true},
        {"DDR2/DDR3 processor, DDR2 stick", RAMType::DDR2_3, RAMType::DDR2, 800, 1333, 0, 800, true},
        {"DDR2/DDR3 processor, DDR3 stick above the DDR3 limit", RAMType::DDR2_3, RAMType::DDR3, 800, 1066, 0,
         1333, false},
        {"DDR3/DDR4 processor, DDR3 stick", RAMType::DDR3_4, RAMType::DDR3, 0, 1600, 2400, 1600, true},
        {"DDR4 processor, DDR4 stick", RAMType::DDR4, RAMType::DDR4, 0, 0, 2400, 2400, true},
        {"DDR4 processor, DDR4 stick above its limit", RAMType::DDR4, RAMType::DDR4, 0, 0, 2133, 2400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWPattern p = SmallCatalogue();
        // The board takes the stick's type in each case, so a mismatch there cannot be the reason
        // for a refusal and the processor's limits decide.
        p.motherBoardList[0].obj.ramType = SupportedRAMType(c.stickType);
        CPU& cpu = p.cpuList[0].obj;
        cpu.supportedRAM = SupportedRAMType(c.cpuType);
        cpu.maxSupportedDDR2Frequency = c.ddr2;
        cpu.maxSupportedDDR3Frequency = c.ddr3;
        cpu.maxSupportedDDR4Frequency = c.ddr4;
        RAM& stick = p.ramList[0].obj;
        stick.ramType = c.stickType;
        stick.frequencyOfRAM = c.clock;
        LoadHWDB(p);
        engine::LogCapture log;
        std::optional<PC> pc = PC::GenerateRandom();
        // With one stick model in the catalogue, a stick that does not fit means no PC at all, so
        // has_value tells whether it fits.
        ASSERT_EQ(pc.has_value(), c.fits);
        if (!pc) continue;
        ASSERT_FALSE(pc->RAMs.empty());
        EXPECT_EQ(pc->RAMs[0].ramType, c.stickType);
        EXPECT_TRUE(pc->GetBuildingExceptions().empty());
    }
}

// Every random PC from the game's own catalogue can be started as it is.
TEST_F(RandomPCTest, AuthoredCatalogueAlwaysGivesAPCThatStarts) {
    // A failed load ends the test at once; otherwise the draws would fail on an empty catalogue
    // and hide the real cause.
    ASSERT_TRUE(LoadHWDBFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json"));
    int withCards = 0;
    for (int i = 0; i < 10000; ++i) {
        std::optional<PC> pc = PC::GenerateRandom();
        ASSERT_TRUE(pc) << "draw " << i;
        ASSERT_TRUE(pc->isCompleted()) << "draw " << i;
        const std::vector<BuildingTask> tasks = pc->GetBuildingExceptions();
        if (!tasks.empty()) {
            // Joins all open tasks into one message with the board and processor that met, so a
            // rare bad pairing among 10000 draws can be understood from the output. FAIL then ends
            // the test at the first such PC.
            std::string all;
            for (const auto& t : tasks)
                all += " " + t.ToString();
            FAIL() << "draw " << i << " (" << pc->motherBoard->model << ", " << pc->cpu->model << "):" << all;
        }
        withCards += pc->videoCards.empty() ? 0 : 1;
    }
    // Guards against a pass on builds without cards alone: at least one PC must have had a card to
    // fit and power.
    EXPECT_GT(withCards, 0);
}

} // namespace
} // namespace pcw
