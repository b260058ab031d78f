/*
 * Tests the hardware and software item types against a small catalogue of one record per kind.
 * Sample builders supply the records; the fixture installs them in HardWareDB with their ids
 * cleared, and the tests look them up, restore owned items from them, price them, filter them and
 * store them. Code that must hold for all twelve kinds runs over a tuple of the samples. Other
 * tests alter a copy of a sample, or a catalogue record, and watch one effect at a time.
 * Catalogue, random generator and log are shared state, which is why the fixture sets them before
 * each test. A compile-time check near the end compares the number of members of several types
 * with their field lists.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/HWFilter.h"
#include "core/HardWareDB.h"
#include "core/ItemCommon.h"
#include "core/JSON.h"
#include "core/Monitor.h"
#include "core/Random.h"
#include "core/RarityColors.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace pcw {
namespace {

// ---- samples: every field away from its default, so a lost field shows ------------------------------

PowerSupply SamplePowerSupply() {
    // The values also feed the worked sums, icon paths and filter tests further down, so changing
    // one here means recalculating there.
    PowerSupply p;
    p.hwHash = "PS001";
    p.prefabIndex = 2;
    p.iconIndex = 7;
    p.rarity = Rarity::Rare;
    p.rating = 3.5f;
    p.factoryPrice = 79.99f;
    p.wear = 88.25f;
    p.manufacturer = "Voltix";
    p.model = "VX 600";
    p.power = 600;
    p.mbPower = MBPower::MBP_24;
    p.cpuPower = CPUPower::CPUP_8;
    p.countOfSATA = 4;
    p.countOfMolex = 2;
    p.countOfPCIE_6_2 = 2;
    p.overVP = true;
    p.shortCP = true;
    return p;
}

PCCase SamplePCCase() {
    PCCase c;
    c.hwHash = "CA001";
    c.prefabIndex = 3;
    c.iconIndex = 4;
    c.colorIndex = 1;
    c.rarity = Rarity::Normal;
    c.rating = 2.5f;
    c.factoryPrice = 49.5f;
    c.wear = 99.0f;
    c.manufacturer = "Boxwell";
    c.model = "Tower 3";
    c.suppff = {FormFactor::FF_ATX, FormFactor::FF_MICRO_ATX};
    // The case carries a complete power supply, so copying and storing must descend into a nested
    // record.
    c.integratedPS = true;
    c.ps = SamplePowerSupply();
    c.color = PCCaseColor::Violet;
    return c;
}

MotherBoard SampleMotherBoard() {
    MotherBoard m;
    m.hwHash = "MB001";
    m.prefabIndex = 1;
    m.iconIndex = 5;
    m.purpose = Purpose::Work;
    m.rarity = Rarity::UnReal;
    m.rating = 4.25f;
    m.factoryPrice = 120.0f;
    m.wear = 75.5f;
    m.manufacturer = "Quarta";
    m.model = "Q-Z390";
    m.socket = Socket::LGA1151v2;
    m.ff = FormFactor::FF_ATX;
    // A combined type, chosen so that a filter for DDR4 can show whether it compares members or
    // applies the compatibility rule.
    m.ramType = SupportedRAMType(RAMType::DDR3_4);
    m.maxSizeRAM = MemorySize(64, MemoryUnit::Gb);
    m.slots = Slots(2);
    m.mbPower = MBPower::MBP_20_4;
    m.cpuPower = CPUPower::CPUP_4_4;
    m.chipset = Chipset::INTELZ390;
    m.countRAM = 4;
    m.maxFreqRAM = 3200;
    m.sataC = 6;
    m.M2C = 2;
    m.SLI_CF = true;
    m.RAID = true;
    return m;
}

ThermalGrease SampleThermalGrease() {
    ThermalGrease t;
    t.hwHash = "TG001";
    t.prefabIndex = 1;
    t.iconIndex = 2;
    t.rarity = Rarity::Normal;
    t.rating = 3.0f;
    t.factoryPrice = 9.99f;
    t.wear = 100.0f;
    t.manufacturer = "Coolpaste";
    t.model = "CP-1";
    t.thermCond = 8.5f;
    return t;
}

CPU SampleCPU() {
    CPU c;
    c.hwHash = "CP001";
    c.prefabIndex = 1;
    c.iconIndex = 3;
    c.purpose = Purpose::Mining;
    c.rarity = Rarity::Exclusive;
    c.rating = 4.5f;
    c.factoryPrice = 299.0f;
    // Below 100 on purpose: a restored CPU must show 100, which then cannot have come from the
    // catalogue record.
    c.wear = 97.0f;
    c.manufacturer = "Intol";
    c.model = "Core 8700";
    c.countOfCores = 6;
    c.countOfThreads = 12;
    c.socket = Socket::LGA1151v2;
    c.frequency = 3700;
    c.frequency_turboBoost = 4700;
    c.lithography = 14;
    // The cache is in Kb and the supported memory in Gb, so a lost unit shows as well as a lost
    // amount.
    c.l1Cache = MemorySize(384, MemoryUnit::Kb);
    c.TDP = 95;
    c.maxTemperature = 100.5f;
    c.supportedRAM = SupportedRAMType(RAMType::DDR4);
    c.maxSupportedMemorySize = MemorySize(128, MemoryUnit::Gb);
    c.maxSupportedDDR2Frequency = 800.0f;
    c.maxSupportedDDR3Frequency = 1600.0f;
    c.maxSupportedDDR4Frequency = 2666.0f;
    c.countRAMChannels = 2;
    c.integratedGPU = IntegratedGPU::UHD630;
    c.thermalGrease = SampleThermalGrease();
    c.thermalGreaseArea = 0.75f;
    return c;
}

RAM SampleRAM() {
    RAM r;
    r.hwHash = "RA001";
    r.prefabIndex = 1;
    r.iconIndex = 6;
    r.rarity = Rarity::Santa;
    r.rating = 4.0f;
    r.factoryPrice = 64.0f;
    r.wear = 100.0f;
    r.manufacturer = "Memora";
    r.model = "Fury 8";
    r.ramType = RAMType::DDR4;
    r.sizeOfRAM = MemorySize(8, MemoryUnit::Gb);
    r.frequencyOfRAM = 3200;
    r.FSB = 1600;
    r.voltage = 1.35f;
    r.timings = Timings(16, 18, 18, 36);
    return r;
}

VideoCard SampleVideoCard() {
    VideoCard v;
    v.hwHash = "VC001";
    v.prefabIndex = 4;
    v.iconIndex = 9;
    v.purpose = Purpose::Mining;
    v.rarity = Rarity::Innovation;
    v.rating = 4.75f;
    v.factoryPrice = 499.0f;
    v.wear = 60.5f;
    v.manufacturer = "Aurum";
    v.model = "Storm 1080";
    // Differs from the manufacturer so that tests can see which of the two is used: the icon path
    // takes the chip maker, the maker filter takes the board maker.
    v.chipManufacturer = "Nvidea";
    v.coreFrequency = 1607;
    v.memoryFrequency = 10000;
    v.gmType = GMType::GDDR5X;
    v.memorySize = MemorySize(8, MemoryUnit::Gb);
    v.MBWidth = 256;
    v.vcPower = VCPower::VC8_8;
    v.power = 180;
    return v;
}

HDD SampleHDD() {
    HDD h;
    h.hwHash = "HD001";
    h.prefabIndex = 1;
    h.iconIndex = 2;
    h.rarity = Rarity::Normal;
    h.rating = 3.0f;
    h.factoryPrice = 45.0f;
    h.wear = 100.0f;
    h.manufacturer = "Spinner";
    h.model = "Blue 1T";
    h.cInterface = CInterface::SATA;
    h.size = MemorySize(1, MemoryUnit::Tb);
    h.formFactor = FormFactor::FF_3_5;
    h.RPMSpindle = 7200;
    return h;
}

SSD SampleSSD() {
    SSD s;
    s.hwHash = "SS001";
    s.prefabIndex = 2;
    s.iconIndex = 3;
    s.rarity = Rarity::Rare;
    s.rating = 4.0f;
    s.factoryPrice = 89.0f;
    s.wear = 90.0f;
    s.manufacturer = "Flashy";
    s.model = "F480";
    s.cInterface = CInterface::M2;
    s.size = MemorySize(480, MemoryUnit::Gb);
    s.ssdMemoryType = SSDMemoryType::V_NAND;
    s.formFactor = FormFactor::FF_M2;
    return s;
}

Cooler SampleCooler() {
    Cooler c;
    c.hwHash = "CO001";
    c.prefabIndex = 2;
    c.iconIndex = 1;
    c.rarity = Rarity::Normal;
    c.rating = 3.0f;
    c.factoryPrice = 35.0f;
    c.wear = 100.0f;
    c.manufacturer = "Frosty";
    c.model = "Tower 95";
    c.coolerType = CoolerType::WaterCooler;
    c.maxCoolTDP = 95;
    c.suppSockets = {Socket::LGA1151, Socket::AM4};
    return c;
}

OS SampleOS() {
    // This constructor has no icon parameter, so the icon index is set afterwards. OSProgram takes
    // it as its second argument, which is the 4 in the next builder.
    OS o(59.0f, Rarity::Rare, "Winda", "10 Pro", OSArchitecture::X64, LicenseDuration::Y1);
    o.hwHash = "OS001";
    o.iconIndex = 2;
    o.rating = 4.0f;
    return o;
}

OSProgram SampleOSProgram() {
    OSProgram p(19.0f, 4, Rarity::Normal, "Guard", "2.1", LicenseDuration::M6);
    p.hwHash = "OP001";
    p.rating = 3.5f;
    return p;
}

Monitor SampleMonitor() {
    // Each field differs from the defaults of a fresh Monitor, which the tests also check.
    Monitor m;
    m.prefabId = 3;
    m.model = "WIDE 27";
    m.frequencyLimit = 144;
    m.resolution = "2560x1440";
    m.diagonal = 27;
    m.matrix = "IPS";
    m.minimumRequirementUserLevel = 5;
    m.price = 0.00125f;
    return m;
}

auto AllSamples() {
    // Each call builds new objects, so a test may change them freely. Monitor is checked
    // separately: it has a price where these types have a factoryPrice, and the price test sets
    // that field on each element.
    return std::make_tuple(SamplePCCase(), SampleMotherBoard(), SampleCPU(), SampleRAM(), SampleVideoCard(),
                           SampleHDD(), SampleSSD(), SamplePowerSupply(), SampleCooler(),
                           SampleThermalGrease(), SampleOS(), SampleOSProgram());
}

// Swaps a small catalogue in for one test and puts the real lists back afterwards.
class ItemsTest : public ::testing::Test {
protected:
    // GoogleTest constructs the fixture, including its engine member, before SetUp and destroys it
    // after TearDown. The engine therefore exists by the time the lists are filled.
    void SetUp() override {
        // Ids are drawn from the shared generator, so a fixed seed gives the same ids on each run.
        Random::Shared().Seed(424242);
        engine::Log::SetEcho(false);
        // Each list is replaced, not extended, so index 0 is the sample and a look-up can find no
        // other record until a test adds one.
        HardWareDB::PCCases() = {SamplePCCase()};
        HardWareDB::motherBoards() = {SampleMotherBoard()};
        HardWareDB::cpus() = {SampleCPU()};
        HardWareDB::RAMs() = {SampleRAM()};
        HardWareDB::videoCards() = {SampleVideoCard()};
        HardWareDB::HDDs() = {SampleHDD()};
        HardWareDB::SSDs() = {SampleSSD()};
        HardWareDB::PowerSupplys() = {SamplePowerSupply()};
        HardWareDB::Coolers() = {SampleCooler()};
        HardWareDB::ThermalGreases() = {SampleThermalGrease()};
        HardWareDB::OSs() = {SampleOS()};
        HardWareDB::OSPrograms() = {SampleOSProgram()};
        // Catalogue records carry no id.
        ForEachCatalogueList([](auto& list) {
            for (auto& r : list)
                r.hwHash.clear();
        });
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // The lists hold different record types, so the callable must accept any of them, as a generic
    // lambda does. A new catalogue list has to be added here and in SetUp.
    template <class F> static void ForEachCatalogueList(F f) {
        f(HardWareDB::PCCases());
        f(HardWareDB::motherBoards());
        f(HardWareDB::cpus());
        f(HardWareDB::RAMs());
        f(HardWareDB::videoCards());
        f(HardWareDB::HDDs());
        f(HardWareDB::SSDs());
        f(HardWareDB::PowerSupplys());
        f(HardWareDB::Coolers());
        f(HardWareDB::ThermalGreases());
        f(HardWareDB::OSs());
        f(HardWareDB::OSPrograms());
    }

    // A fresh engine is a fresh run, with a catalogue of its own.
    engine::Engine run;
};

// Accepts exactly five letters or digits. The cast to unsigned char is required because isalnum is
// undefined for negative values other than EOF, and char may be signed.
bool IsItemHash(const std::string& hash) {
    if (hash.size() != 5) return false;
    for (char c : hash)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// ---- prices ---------------------------------------------------------------------------------------------

TEST_F(ItemsTest, SellPriceFollowsWearForHardwareAndIsNinetyPercentForSoftware) {
    // At a factory price of 100 the price is 45 plus 0.45 per point of wear: wear 100 gives 90,
    // wear 50 gives 67.5 and wear 0 still gives 45.
    const struct { float wear, price; } cases[] = {{100.0f, 90.0f}, {50.0f, 67.5f}, {0.0f, 45.0f}};
    for (const auto& c : cases) {
        std::apply(
            [&](auto... items) {
                auto check = [&](auto item) {
                    // Inside a generic lambda the requires expression turns a missing field into
                    // false instead of a compile error. Types without wear take the other branch
                    // and are checked against a flat 90.
                    if constexpr (requires { item.wear; }) {
                        item.factoryPrice = 100.0f;
                        item.wear = c.wear;
                        EXPECT_FLOAT_EQ(item.GetPrice(), c.price) << item.shortName() << " wear " << c.wear;
                    } else {
                        item.factoryPrice = 100.0f;
                        EXPECT_FLOAT_EQ(item.GetPrice(), 90.0f) << item.shortName();
                    }
                };
                (check(items), ...);
            },
            AllSamples());
    }
}

// ---- benchmark values -----------------------------------------------------------------------------------

TEST_F(ItemsTest, BenchmarkValuesInSinglePrecision) {
    EXPECT_EQ(SampleRAM().GetBenchmarkEvaluation(), 830.0f); // 40 + 100 + 200 + 320 + 160 + 10

    HDD hdd = SampleHDD();
    // EXPECT_EQ is exact, so the expected value is added up one term at a time in float to go
    // through the same rounding steps. A single constant might differ in the last bit, which is
    // why 376.4 is compared with a tolerance.
    float expected = 30.0f;
    expected += 100.0f;
    expected += 102.4f;
    expected += 144.0f;
    EXPECT_EQ(hdd.GetBenchmarkEvaluation(), expected);
    EXPECT_NEAR(hdd.GetBenchmarkEvaluation(), 376.4, 1e-4);

    SSD ssd = SampleSSD();
    // Clearing rating and wear leaves just two terms, 160 and 60, so the amount for TLC can be
    // seen by itself.
    ssd.rating = 0;
    ssd.wear = 0;
    ssd.ssdMemoryType = SSDMemoryType::TLC;
    EXPECT_FLOAT_EQ(ssd.GetBenchmarkEvaluation(), 160.0f + 60.0f);

    // 3.5 * 200 + 88.25 + 600 + 800 + 40 + 600 + 300 + 300
    EXPECT_FLOAT_EQ(SamplePowerSupply().GetBenchmarkEvaluation(), 3428.25f);
    // 30 + 100 + 190 + 40
    EXPECT_FLOAT_EQ(SampleCooler().GetBenchmarkEvaluation(), 360.0f);
    // 25 + 99 + 30 + 15
    EXPECT_FLOAT_EQ(SamplePCCase().GetBenchmarkEvaluation(), 169.0f);
    // 30 + 25.5, no wear term
    EXPECT_FLOAT_EQ(SampleThermalGrease().GetBenchmarkEvaluation(), 55.5f);
    // 950 + 60.5 + 160 + 200 + 200 + 800 + 512 + 180
    EXPECT_FLOAT_EQ(SampleVideoCard().GetBenchmarkEvaluation(), 3062.5f);
}

TEST_F(ItemsTest, BoardFlagsAddTheirAmounts) {
    MotherBoard both = SampleMotherBoard();
    MotherBoard none = both;
    none.SLI_CF = false;
    none.RAID = false;
    // Subtracting two boards that differ only in the flags cancels the other terms and leaves what
    // both flags add together.
    EXPECT_FLOAT_EQ(both.GetBenchmarkEvaluation() - none.GetBenchmarkEvaluation(), 450.0f);
    // 425 + 75.5 + 640 + 1000 + 1600 + 64 + 1200 + 500
    EXPECT_FLOAT_EQ(none.GetBenchmarkEvaluation(), 5504.5f);
}

TEST_F(ItemsTest, ProcessorValueCountsPasteGraphicsAndSurvivesOddData) {
    CPU bare = SampleCPU();
    // An empty paste on zero area adds nothing, so the variants below each differ from this one by
    // a single term.
    bare.thermalGrease = ThermalGrease{};
    bare.thermalGreaseArea = 0;
    CPU pasted = bare;
    pasted.thermalGrease.rating = 4.0f; // value 40
    pasted.thermalGreaseArea = 0.5f;
    // The paste counts in proportion to the area covered: 40 * 0.5 = 20.
    EXPECT_FLOAT_EQ(pasted.GetBenchmarkEvaluation() - bare.GetBenchmarkEvaluation(), 20.0f);

    CPU noGpu = bare;
    noGpu.integratedGPU = IntegratedGPU::none;
    EXPECT_FLOAT_EQ(bare.GetBenchmarkEvaluation() - noGpu.GetBenchmarkEvaluation(), 100.0f);

    CPU noProcess = bare;
    noProcess.lithography = 0; // no term, no crash
    // The whole lithography term is 71 for a value of 14. At zero it is left out, since the value
    // cannot be used as a divisor.
    EXPECT_FLOAT_EQ(bare.GetBenchmarkEvaluation() - noProcess.GetBenchmarkEvaluation(), 71.0f);

    CPU huge = bare;
    huge.countOfCores = 2147483647;
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int
    // before the minus is applied.
    huge.countOfThreads = -2147483647 - 1;
    huge.lithography = -1;
    (void)huge.GetBenchmarkEvaluation(); // wraps instead of overflowing
}

// ---- catalogue look-up, restore, native clocks ----------------------------------------------------------

TEST_F(ItemsTest, FindIsExactAndTakesTheFirstOfDuplicates) {
    // Capturing starts before the first look-up, so the count below covers the successful one too.
    engine::LogCapture log;
    EXPECT_TRUE(CPU::Find("Intol", "Core 8700"));
    const struct {
        const char* maker;
        const char* model;
    } misses[] = {{"intol", "Core 8700"}, {"Intol", "Core 8700 "}, {"Intol", "core 8700"}, {"", ""}};
    // The misses change the case, add a trailing space or leave both names blank; no trimming or
    // case folding may rescue them.
    for (const auto& m : misses)
        EXPECT_FALSE(CPU::Find(m.maker, m.model)) << m.maker << "/" << m.model;
    // The message repeats the names as they were asked for. Only the first miss has this exact
    // spelling, so the count is one although four look-ups failed.
    EXPECT_EQ(log.Count("The object wasnt found! [ intol Core 8700 ]"), 1u);

    CPU second = SampleCPU();
    second.hwHash.clear();
    second.prefabIndex = 42;
    HardWareDB::cpus().push_back(second);
    // Taken by index after the push, because push_back may move the records and leave older
    // references dangling. The two prefab numbers, 7 and 42, tell the duplicates apart.
    HardWareDB::cpus()[0].prefabIndex = 7;
    EXPECT_EQ(CPU::Find("Intol", "Core 8700")->prefabIndex, 7);

    // A copy, never the catalogue record itself.
    auto found = CPU::Find("Intol", "Core 8700");
    // Changing the result must not reach the catalogue, or one owned item's overclock would alter
    // the stock values for every later look-up.
    found->frequency = 1;
    EXPECT_EQ(HardWareDB::cpus()[0].frequency, 3700);
}

TEST_F(ItemsTest, VideoCardFindNeedsTheChipMakerButLogsBoardMakerAndModel) {
    EXPECT_TRUE(VideoCard::Find("Aurum", "Nvidea", "Storm 1080"));
    engine::LogCapture log;
    // Maker and model exist but the chip maker does not match. The message leaves the chip maker
    // out, so it names a pair that is in the catalogue; keep that in mind when reading such a log.
    EXPECT_FALSE(VideoCard::Find("Aurum", "Radeo", "Storm 1080"));
    EXPECT_EQ(log.Count("The object wasnt found! [ Aurum Storm 1080 ]"), 1u);
}

TEST_F(ItemsTest, RestoreKeepsTheIdSetsWearAndDropsOwnedChanges) {
    // The id, wear, clock and paste area all differ from the catalogue record, so each check below
    // shows whether its value was kept, reset or replaced.
    CPU owned = SampleCPU();
    owned.hwHash = "ab12Z";
    owned.wear = 12.0f;
    owned.frequency = 4900;
    owned.thermalGreaseArea = 0.1f;
    const CPU restored = owned.Restore();
    EXPECT_EQ(restored.hwHash, "ab12Z");
    // The catalogue record has wear 97, so 100 is set by Restore and not copied from the record.
    EXPECT_EQ(restored.wear, 100.0f);
    EXPECT_EQ(restored.frequency, 3700);
    EXPECT_EQ(restored.thermalGreaseArea, 0.75f);

    PCCase tinted = SamplePCCase();
    tinted.hwHash = "case1";
    tinted.color = PCCaseColor::Gradient;
    const PCCase back = tinted.Restore();
    EXPECT_EQ(back.hwHash, "case1");
    // The colour counts as an owned change too and returns to the catalogue's Violet.
    EXPECT_EQ(back.color, PCCaseColor::Violet);
    EXPECT_EQ(back.wear, 100.0f);

    OS os = SampleOS();
    os.hwHash = "os_id";
    os.rating = 1.0f;
    const OS restoredOS = os.Restore();
    EXPECT_EQ(restoredOS.hwHash, "os_id");
    // The rating comes back from the catalogue as 4, which shows that software is restored through
    // a look-up as well.
    EXPECT_EQ(restoredOS.rating, 4.0f);
}

TEST_F(ItemsTest, RestoreAndNativeOfAnUnknownModelLeaveTheItemAsItWas) {
    engine::LogCapture log;
    CPU stray = SampleCPU();
    stray.model = "Prototype";
    stray.wear = 33.0f;
    stray.frequency = 5000;
    const CPU restored = stray.Restore();
    EXPECT_EQ(restored.model, "Prototype");
    // Wear stays at 33. Raising it to 100 without a catalogue match would repair an item that
    // could not be looked up.
    EXPECT_EQ(restored.wear, 33.0f);
    EXPECT_EQ(restored.hwHash, stray.hwHash);
    EXPECT_EQ(stray.GetNativeHW().frequency, 5000);
    // Restore and GetNativeHW each do their own look-up, so the same message appears twice.
    EXPECT_EQ(log.Count("The object wasnt found! [ Intol Prototype ]"), 2u);

    VideoCard card = SampleVideoCard();
    // The chip maker is part of a video card's key, so changing it alone makes the look-up miss,
    // and the wear of 60.5 remains.
    card.chipManufacturer = "Other";
    EXPECT_EQ(card.Restore().wear, card.wear);
}

TEST_F(ItemsTest, NativeHardwareHasTheStockClocks) {
    CPU cpu = SampleCPU();
    cpu.frequency = 4800;
    // The clock comes from the catalogue record: an item running at 4800 reports the stock 3700.
    EXPECT_EQ(cpu.GetNativeHW().frequency, 3700);
    VideoCard card = SampleVideoCard();
    card.coreFrequency = 2000;
    card.memoryFrequency = 12000;
    const VideoCard stock = card.GetNativeHW();
    EXPECT_EQ(stock.coreFrequency, 1607);
    EXPECT_EQ(stock.memoryFrequency, 10000);
}

// ---- ids ------------------------------------------------------------------------------------------------

TEST_F(ItemsTest, NewIdIsDrawnAgainWhileTheContainerHoldsIt) {
    int asked = 0;
    std::set<std::string> seen;
    RAM ram = SampleRAM();
    // The callback answers whether an id is taken. It counts before comparing, so calls one to
    // three say yes and the fourth says no: four draws in all, each with a different id under the
    // fixture's seed.
    ram.CreateHWHash([&](const std::string& hash) {
        seen.insert(hash);
        return ++asked < 4; // the first three draws are "taken"
    });
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(IsItemHash(ram.hwHash));
    EXPECT_EQ(seen.size(), 4u);

    // An always-taken container still ends.
    engine::LogCapture log;
    HDD hdd = SampleHDD();
    // The number of attempts is limited. When each one is refused, the item still gets a
    // well-formed id and one line is logged, so an id is not guaranteed to be unique within a full
    // container.
    hdd.CreateHWHash([](const std::string&) { return true; });
    EXPECT_TRUE(IsItemHash(hdd.hwHash));
    EXPECT_EQ(log.Count("[ITEM]"), 1u);
}

TEST_F(ItemsTest, BuiltInSoftwareStaysConstant) {
    // Called on a constant, CreateHWHash gives the id to a copy and returns it. The result must be
    // kept, because the constant stays without one.
    const OSProgram copy = OSProgram::WALL.CreateHWHash();
    EXPECT_TRUE(IsItemHash(copy.hwHash));
    EXPECT_EQ(copy.programName, "WALL");
    EXPECT_EQ(OSProgram::WALL.hwHash, "");

    OSProgram mine = OSProgram::CHROME;
    // Called on a changeable item, it sets the id in place and also returns an item with that same
    // id.
    const OSProgram returned = mine.CreateHWHash();
    EXPECT_EQ(returned.hwHash, mine.hwHash);
    EXPECT_EQ(OSProgram::CHROME.hwHash, "");

    OS freeOS = OS::LINUX;
    // The id goes to the local copy; the shared LINUX constant must stay blank, or later copies of
    // it would all carry the same id.
    freeOS.CreateHWHash();
    EXPECT_EQ(OS::LINUX.hwHash, "");

    const auto owned = MakeOwnedItem(OSProgram::DRIVERPACK); // not in the catalogue: kept as it is
    EXPECT_TRUE(IsItemHash(owned.hwHash));
    EXPECT_EQ(OSProgram::DRIVERPACK.hwHash, "");
    for (const auto& p : OSProgram::InternetPrograms)
        EXPECT_EQ(p.hwHash, "");
}

TEST_F(ItemsTest, NewOwnedItemHasCatalogueValuesWearHundredAndItsOwnId) {
    // The catalogue wear is lowered first, so that the 100 checked below can only have been set by
    // MakeOwnedItem.
    HardWareDB::Coolers()[0].wear = 50.0f;
    const Cooler item = MakeOwnedItem(HardWareDB::Coolers()[0]);
    EXPECT_TRUE(IsItemHash(item.hwHash));
    EXPECT_EQ(item.wear, 100.0f);
    EXPECT_EQ(item.maxCoolTDP, 95);
    EXPECT_EQ(HardWareDB::Coolers()[0].hwHash, "");
}

// ---- built-in software and the monitor ------------------------------------------------------------------

TEST_F(ItemsTest, BuiltInSoftwareAndStartingMonitor) {
    EXPECT_EQ(OS::LINUX.shortName(), "LINUX UBUNTU");
    EXPECT_EQ(OS::LINUX.arc, OSArchitecture::X64);
    EXPECT_EQ(OS::LINUX.licDuration, LicenseDuration::INFINITY_);
    // LINUX counts as an installed system, while a default-constructed OS is null and does not, so
    // a default OS can stand for an empty slot.
    EXPECT_TRUE(OS::LINUX.Copy().IsOSInstalled());
    EXPECT_TRUE(OS().IsNull());
    EXPECT_FALSE(OS().IsOSInstalled());

    // The short name joins name and version with a space. WALL has a blank version, so the
    // trailing space stays and comparisons must include it.
    EXPECT_EQ(OSProgram::WALL.shortName(), "WALL ");
    std::vector<std::string> names;
    for (const auto& p : OSProgram::InternetPrograms) {
        names.push_back(p.programName);
        EXPECT_EQ(p.licDuration, LicenseDuration::INFINITY_);
        EXPECT_EQ(p.rarity, Rarity::Ancient);
    }
    // Compared as a vector, so the order of the built-in programs is fixed as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"DRIVERPACK", "CCLEANER", "GEEKBENCH", "WALL", "CHROME"}));
    EXPECT_EQ(OSProgram::GEEKBENCH.programSprite(), "Sprites/Inventory/ProgramIcons/GEEKBENCH");

    // The default constructor itself describes the starting monitor, so changing a default changes
    // what a fresh Monitor is.
    const Monitor m;
    EXPECT_EQ(m.prefabId, 0);
    EXPECT_EQ(m.model, "FIRST MONITOR");
    EXPECT_EQ(m.frequencyLimit, 60);
    EXPECT_EQ(m.resolution, "1366x768");
    EXPECT_EQ(m.diagonal, 23);
    EXPECT_EQ(m.matrix, "TN + Film");
    EXPECT_EQ(m.minimumRequirementUserLevel, 0);
    EXPECT_EQ(m.price, 0.0f);
}

// ---- names, icons, colours ------------------------------------------------------------------------------

TEST_F(ItemsTest, DisplayNamesAndIconPaths) {
    // An icon path is the folder of the kind, then the icon index, an underscore and the maker, as
    // in CASE/4_Boxwell. Video cards use the chip maker, and programs share the OS folder. RAM is
    // named by type and size where other hardware shows its model.
    const struct {
        std::string name, icon, expectedName, expectedIcon;
    } cases[] = {
        {SamplePCCase().shortName(), SamplePCCase().iconSprite(), "Boxwell Tower 3",
         "Sprites/Inventory/HWIcons/CASE/4_Boxwell"},
        {SampleMotherBoard().shortName(), SampleMotherBoard().iconSprite(), "Quarta Q-Z390",
         "Sprites/Inventory/HWIcons/MB/5_Quarta"},
        {SampleCPU().shortName(), SampleCPU().iconSprite(), "Intol Core 8700",
         "Sprites/Inventory/HWIcons/CPU/3_Intol"},
        {SampleRAM().shortName(), SampleRAM().iconSprite(), "Memora DDR4 8GB",
         "Sprites/Inventory/HWIcons/RAM/6_Memora"},
        {SampleVideoCard().shortName(), SampleVideoCard().iconSprite(), "Aurum Storm 1080",
         "Sprites/Inventory/HWIcons/GPU/9_Nvidea"},
        {SampleHDD().shortName(), SampleHDD().iconSprite(), "Spinner Blue 1T",
         "Sprites/Inventory/HWIcons/HDD/2_Spinner"},
        {SampleSSD().shortName(), SampleSSD().iconSprite(), "Flashy F480",
         "Sprites/Inventory/HWIcons/SSD/3_Flashy"},
        {SamplePowerSupply().shortName(), SamplePowerSupply().iconSprite(), "Voltix VX 600",
         "Sprites/Inventory/HWIcons/PS/7_Voltix"},
        {SampleCooler().shortName(), SampleCooler().iconSprite(), "Frosty Tower 95",
         "Sprites/Inventory/HWIcons/Cooler/1_Frosty"},
        {SampleThermalGrease().shortName(), SampleThermalGrease().iconSprite(), "Coolpaste CP-1",
         "Sprites/Inventory/HWIcons/TG/2_Coolpaste"},
        {SampleOS().shortName(), SampleOS().iconSprite(), "Winda 10 Pro",
         "Sprites/Inventory/HWIcons/OS/2_Winda"},
        {SampleOSProgram().shortName(), SampleOSProgram().iconSprite(), "Guard 2.1",
         "Sprites/Inventory/HWIcons/OS/4_Guard"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.name, c.expectedName);
        EXPECT_EQ(c.icon, c.expectedIcon);
    }

    RAM small = SampleRAM();
    // The name gives the size in gigabytes whatever unit is stored: 512 / 1024 = 0.5.
    small.sizeOfRAM = MemorySize(512, MemoryUnit::Mb);
    small.ramType = RAMType::DDR3;
    EXPECT_EQ(small.shortName(), "Memora DDR3 0.5GB");
    // A type that is no member prints as its number, so the name can still be shown.
    small.ramType = static_cast<RAMType>(17);
    EXPECT_EQ(small.shortName(), "Memora 17 0.5GB");

    // This is the display text, spaces included. The cooler's socket list below uses member names
    // such as LGA1151 instead.
    EXPECT_EQ(SampleCPU().SocketName(), "LGA 1151 v2");
}

TEST_F(ItemsTest, RarityColourIsBoundsChecked) {
    std::set<std::tuple<float, float, float>> distinct;
    for (const auto& m : EnumTraits<Rarity>::members) {
        const auto c = RarityColors::ForRarity(m.value);
        distinct.insert({c.r, c.g, c.b});
    }
    // A set of the colour components drops duplicates, so seven entries mean that no two rarities
    // share a colour.
    EXPECT_EQ(distinct.size(), 7u);

    RAM odd = SampleRAM();
    // Seven is the number of rarities and so the first index past the table; -1 would land in
    // front of it. Both must give the fallback colour and not read outside the array.
    for (int n : {-1, 7, 1000}) {
        odd.rarity = static_cast<Rarity>(n);
        EXPECT_EQ(odd.rarityColor(), RarityColors::kFallback) << n;
    }
    odd.rarity = Rarity::Santa;
    EXPECT_EQ(odd.rarityColor(), RarityColors::rarityColors[5]);
}

TEST_F(ItemsTest, CoolerSocketsAndBoardPinTexts) {
    Cooler c = SampleCooler();
    // Member names are joined with a comma and a space. The one-socket and empty cases below check
    // that no separator is left over.
    EXPECT_EQ(c.GetSupportedSockets(), "LGA1151, AM4");
    EXPECT_TRUE(c.SupportsSocket(Socket::AM4));
    EXPECT_FALSE(c.SupportsSocket(Socket::AM3));
    c.suppSockets = {Socket::LGA2011_3};
    EXPECT_EQ(c.GetSupportedSockets(), "LGA2011_3");
    c.suppSockets.clear();
    EXPECT_EQ(c.GetSupportedSockets(), "");

    MotherBoard b = SampleMotherBoard();
    // These pin texts have no spaces around the plus, unlike the "20 + 4 pin" that EnumController
    // gives for the same member, so the two cannot be swapped in comparisons. Numbers outside the
    // enums print as unknown.
    const struct {
        MBPower mb;
        CPUPower cpu;
        const char* mbText;
        const char* cpuText;
    } cases[] = {
        {MBPower::MBP_20_4, CPUPower::CPUP_4_4, "20+4 pin", "4+4 pin"},
        {MBPower::MBP_24, CPUPower::CPUP_8, "24 pin", "8 pin"},
        {MBPower::MBP_20, CPUPower::CPUP_8_8, "20 pin", "8+8 pin"},
        {static_cast<MBPower>(9), static_cast<CPUPower>(-2), "Unknown enum", "Unknown enum"},
    };
    for (const auto& k : cases) {
        b.mbPower = k.mb;
        b.cpuPower = k.cpu;
        EXPECT_EQ(b.MBPowerPinText(), k.mbText);
        EXPECT_EQ(b.CPUPowerPinText(), k.cpuText);
    }
}

// ---- filters --------------------------------------------------------------------------------------------

HWFilter Filter(std::vector<std::pair<std::string, std::string>> elements) {
    // Elements are appended directly, not through SetFilterValue, so a test can repeat a key or
    // fix the order of the elements.
    HWFilter f;
    for (auto& [k, v] : elements)
        f.filters.emplace_back(k, v);
    return f;
}

TEST_F(ItemsTest, CoolerFilterByCoolingWatts) {
    const Cooler c = SampleCooler();
    // The value is the heat to be removed, so it is a minimum and not an exact match: a 95 W
    // cooler passes for 65 and 95 but not for 130.
    const struct {
        const char* value;
        bool passes;
    } cases[] = {{"95", true}, {"65", true}, {"130", false}};
    for (const auto& k : cases)
        EXPECT_EQ(c.ApplyFilter(Filter({{"hwPropertiesMaxCoolingTDP", k.value}})), k.passes) << k.value;
}

TEST_F(ItemsTest, FilterElementsAreSkippedOrAnded) {
    const PowerSupply ps = SamplePowerSupply();
    EXPECT_TRUE(ps.ApplyFilter(HWFilter{}));
    // A power supply has no socket, so that key is skipped, and a blank value means no
    // restriction. Neither may reject the item.
    EXPECT_TRUE(ps.ApplyFilter(Filter({{"hwPropertiesSocket", "AM4"}, {"hwPropertiesPower", ""}})));
    EXPECT_TRUE(
        ps.ApplyFilter(Filter({{"hwPropertiesManufacturer", "Voltix"}, {"hwPropertiesPower", "600"}})));
    EXPECT_FALSE(
        ps.ApplyFilter(Filter({{"hwPropertiesManufacturer", "Voltix"}, {"hwPropertiesPower", "650"}})));
    // The same two elements in reverse order: a mismatch rejects the item whether it comes first
    // or last, so a later match cannot undo it.
    EXPECT_FALSE(
        ps.ApplyFilter(Filter({{"hwPropertiesPower", "650"}, {"hwPropertiesManufacturer", "Voltix"}})));
    // Makers are compared with case, unlike memory types.
    EXPECT_FALSE(ps.ApplyFilter(Filter({{"hwPropertiesManufacturer", "voltix"}})));
    // The video card's maker filter is the board maker.
    EXPECT_FALSE(SampleVideoCard().ApplyFilter(Filter({{"hwPropertiesManufacturer", "Nvidea"}})));
}

TEST_F(ItemsTest, FilterValuesPerKey) {
    const MotherBoard mb = SampleMotherBoard(); // LGA1151v2, DDR3_4, INTEL Z390
    const CPU cpu = SampleCPU();
    const RAM ram = SampleRAM(); // DDR4, 8 Gb
    const VideoCard vc = SampleVideoCard();
    const SSD ssd = SampleSSD();
    const Cooler cooler = SampleCooler();
    const PCCase pcCase = SamplePCCase();
    // Each key compares in its own way. Sockets, chipsets and connectors need the exact display
    // text; memory types take the member name in any case. Sizes compare as amounts, so 8192MB
    // equals 8GB because 8192 / 1024 = 8. The DDR3_4 board fails for DDR4, although the two count
    // as equal under SupportedRAMType. A case passes if one of its form factors matches.
    const struct {
        bool passes, expected;
        const char* what;
    } cases[] = {
        {mb.ApplyFilter(Filter({{"hwPropertiesSocket", "LGA 1151 v2"}})), true, "board socket"},
        {mb.ApplyFilter(Filter({{"hwPropertiesRAMType", "ddr3_4"}})), true, "board type, case ignored"},
        {mb.ApplyFilter(Filter({{"hwPropertiesRAMType", "DDR4"}})), false,
         "board type, no compatibility rule"},
        {mb.ApplyFilter(Filter({{"hwPropertiesChipset", "INTEL Z390"}})), true, "chipset"},
        {cpu.ApplyFilter(Filter({{"hwPropertiesCountCores", "6"}})), true, "cores"},
        {cpu.ApplyFilter(Filter({{"iGPU", "Intol UHD Graphics 630"}})), true, "integrated graphics"},
        {cpu.ApplyFilter(Filter({{"iGPU", "None"}})), false, "no integrated graphics"},
        {ram.ApplyFilter(Filter({{"hwPropertiesRAMType", "DDR4"}})), true, "stick type"},
        {ram.ApplyFilter(Filter({{"hwPropertiesMemorySize", "8192MB"}})), true, "size as an amount"},
        {ram.ApplyFilter(Filter({{"hwPropertiesMemorySize", "16GB"}})), false, "other size"},
        {vc.ApplyFilter(Filter({{"hwPropertiesPowerConnectors", "8+8 pin"}})), true, "connectors"},
        {vc.ApplyFilter(Filter({{"hwPropertiesPowerConnectors", "8 + 8 pin"}})), false,
         "connector text exact"},
        {ssd.ApplyFilter(Filter({{"hwPropertiesMemorySize", "480GB"}})), true, "drive size"},
        {cooler.ApplyFilter(Filter({{"hwPropertiesCoolerType", "Water Cooler"}})), true, "cooler type"},
        {pcCase.ApplyFilter(Filter({{"hwPropertiesFormFactor", "MICRO ATX"}})), true, "case form factor"},
        {pcCase.ApplyFilter(Filter({{"hwPropertiesFormFactor", "E-ATX"}})), false, "case without it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.passes, c.expected) << c.what;
}

TEST_F(ItemsTest, FilterValueThatNamesNoMemberOrDoesNotReadMatchesNothing) {
    // The items are given member zero in the fields being filtered. With other values the checks
    // would pass even if an unknown text were silently read as zero.
    MotherBoard lga775 = SampleMotherBoard();
    lga775.socket = Socket::LGA775;
    lga775.chipset = Chipset::AMD760G;
    Cooler box = SampleCooler();
    box.coolerType = CoolerType::BoxCooler;
    CPU noGpu = SampleCPU();
    noGpu.integratedGPU = IntegratedGPU::none;
    VideoCard plain = SampleVideoCard();
    plain.vcPower = VCPower::None;
    PCCase small = SamplePCCase();
    small.suppff = {FormFactor::FF_1_8};

    // Texts naming no member would otherwise read as member 0, which these items have.
    EXPECT_FALSE(lga775.ApplyFilter(Filter({{"hwPropertiesSocket", "lga 775"}})));
    EXPECT_FALSE(lga775.ApplyFilter(Filter({{"hwPropertiesChipset", "Unknown enum"}})));
    EXPECT_FALSE(lga775.ApplyFilter(Filter({{"hwPropertiesRAMType", "DDR5"}})));
    EXPECT_FALSE(box.ApplyFilter(Filter({{"hwPropertiesCoolerType", "box cooler"}})));
    // The display text is "None" with a capital, so the lower-case form names no member and must
    // not select processors without graphics.
    EXPECT_FALSE(noGpu.ApplyFilter(Filter({{"iGPU", "none"}})));
    EXPECT_FALSE(plain.ApplyFilter(Filter({{"hwPropertiesPowerConnectors", "no"}})));
    EXPECT_FALSE(small.ApplyFilter(Filter({{"hwPropertiesFormFactor", "1.8"}})));

    engine::LogCapture log;
    const PowerSupply ps = SamplePowerSupply();
    // The whole text has to be a number that fits: a unit, a leading space, words or a value
    // beyond 32 bits is refused. "600W" and " 600" do not match although the supply has 600 W.
    const struct {
        const char* key;
        const char* value;
    } unreadable[] = {{"hwPropertiesPower", "six hundred"},
                      {"hwPropertiesPower", "600W"},
                      {"hwPropertiesPower", "99999999999"},
                      {"hwPropertiesPower", " 600"}};
    for (const auto& u : unreadable)
        EXPECT_FALSE(ps.ApplyFilter(Filter({{u.key, u.value}}))) << u.value;
    EXPECT_EQ(log.Count("[HW FILTER]"), 4u);
    EXPECT_FALSE(SampleCooler().ApplyFilter(Filter({{"hwPropertiesMaxCoolingTDP", "x"}})));
    // The blank element is skipped, then "6.0" does not read as a whole number, so the processor
    // is rejected although it has six cores.
    EXPECT_FALSE(
        SampleCPU().ApplyFilter(Filter({{"hwPropertiesCountCores", ""}, {"hwPropertiesCountCores", "6.0"}})));
    EXPECT_FALSE(SampleHDD().ApplyFilter(Filter({{"hwPropertiesMemorySize", "lots"}})));
}

// A list matched with the filter's picks gets what each item's own match gives, and each text is read
// once for the list: an unreadable number is logged once, not once per item.
TEST_F(ItemsTest, PicksReadOnceMatchAsEachItemsOwnFilterDoes) {
    std::vector<MotherBoard> boards(3, SampleMotherBoard());
    // The second board differs only in socket and the third only in chipset, so each shows that
    // one failed element is enough.
    boards[1].socket = Socket::AM4;
    boards[2].chipset = Chipset::AMD760G;
    const HWFilter board = Filter({{"hwPropertiesSocket", "LGA 1151 v2"},
                                   {"hwPropertiesChipset", "INTEL Z390"},
                                   {"hwPropertiesRAMType", "ddr3_4"}});
    const HWFilterPicks boardPicks(board);
    const std::vector<bool> passes{true, false, false};
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // The overload taking picks and the one taking the filter must agree; the first allows a
        // list to be matched without reading the texts again.
        EXPECT_EQ(boards[i].ApplyFilter(boardPicks), passes[i]) << i;
        EXPECT_EQ(boards[i].ApplyFilter(board), passes[i]) << i;
    }

    // One set of picks over several kinds, each reading the keys it knows its own way.
    const HWFilter mixed = Filter({{"hwPropertiesSocket", "LGA 1151 v2"},
                                   {"hwPropertiesMemorySize", "8GB"},
                                   {"hwPropertiesRAMType", "DDR4"},
                                   {"hwPropertiesManufacturer", ""}});
    // The fourth element has a blank value and is dropped when the picks are built, which leaves
    // three of the four.
    const HWFilterPicks mixedPicks(mixed);
    EXPECT_EQ(mixedPicks.picks().size(), 3u) << "the ALL element picks nothing";
    EXPECT_EQ(SampleCPU().ApplyFilter(mixedPicks), SampleCPU().ApplyFilter(mixed));
    EXPECT_EQ(SampleMotherBoard().ApplyFilter(mixedPicks), SampleMotherBoard().ApplyFilter(mixed));
    // RAM matches on size and type and ignores the socket key. The other kinds are compared with
    // the result of their own filter, because the point is agreement and not a particular answer.
    EXPECT_TRUE(SampleRAM().ApplyFilter(mixedPicks));
    EXPECT_EQ(SampleSSD().ApplyFilter(mixedPicks), SampleSSD().ApplyFilter(mixed));
    EXPECT_EQ(SampleVideoCard().ApplyFilter(mixedPicks), SampleVideoCard().ApplyFilter(mixed));

    // A pick read as another thing reads its text again.
    const HWFilter number = Filter({{"hwPropertiesCountCores", "6"}});
    const HWFilterPicks numberPicks(number);
    // The same pick is read as a number, as a socket and as a number again. A remembered result
    // must not be handed out for a different type: "6" is a number but names no socket.
    EXPECT_EQ(numberPicks.picks()[0].Int(), 6);
    EXPECT_EQ(numberPicks.picks()[0].Member<Socket>(), std::nullopt);
    EXPECT_EQ(numberPicks.picks()[0].Int(), 6);

    engine::LogCapture log;
    const HWFilter unreadable = Filter({{"hwPropertiesPower", "six hundred"}});
    const HWFilterPicks unreadablePicks(unreadable);
    const PowerSupply ps = SamplePowerSupply();
    // Three matches use one set of picks, and the failed reading must be remembered like a
    // successful one, so that it is logged once and not three times.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ps.ApplyFilter(unreadablePicks));
    EXPECT_EQ(log.Count("[HW FILTER]"), 1u);
}

TEST_F(ItemsTest, FilterElementsAndSetters) {
    HWFilter f;
    f.SetFilterValue("hwPropertiesPower", "600");
    f.SetFilterValue("hwPropertiesManufacturer", "");
    // Setting a key again replaces its value where it stands: the list stays at two elements and
    // the power element keeps position 0.
    f.SetFilterValue("hwPropertiesPower", "650");
    ASSERT_EQ(f.filters.size(), 2u);
    EXPECT_EQ(f.filters[0].value, "650");
    // A blank value is stored, not removed, and counts as the choice that restricts nothing.
    EXPECT_TRUE(f.filters[1].IsAllOption());
    EXPECT_EQ(f.GetFilterByKey("hwPropertiesPower").value, "650");
    // Asking for an absent key returns an unrestricted element with that key. The list must not
    // grow from a mere look-up, as the last check shows.
    const auto missing = f.GetFilterByKey("iGPU");
    EXPECT_EQ(missing.key, "iGPU");
    EXPECT_TRUE(missing.IsAllOption());
    EXPECT_EQ(f.filters.size(), 2u);
}

// ---- copies and the stored form -------------------------------------------------------------------------

TEST_F(ItemsTest, CopyEqualsThePlainFormRoundTrip) {
    // Copies are compared through their stored text, so a field missing from a type's field list
    // would be absent on both sides and go unnoticed. The compile-time count below covers that gap
    // for the types it names.
    auto check = [](const auto& item) {
        using T = std::remove_cvref_t<decltype(item)>;
        const T copy = item.Copy();
        const auto back = JSON::UFrom<T>(JSON::UTo(item));
        ASSERT_TRUE(back.has_value());
        // The general form writes every stored field of both, nested records and lists included.
        EXPECT_EQ(JSON::To(copy), JSON::To(*back));
        EXPECT_EQ(JSON::To(copy), JSON::To(item));
    };
    // The fold runs the check once per sample, each with its own type, since a tuple cannot be
    // walked with an ordinary loop.
    std::apply([&](const auto&... items) { (check(items), ...); }, AllSamples());
    check(SampleMonitor());
    check(Monitor{});
}

// Counts the members of an aggregate: the most initializers that brace-initialise it.
struct AnyValue {
    // Converts to whatever type a member needs. It is declared without a body because it is used
    // only in a requires expression, which is not evaluated.
    template <class T> constexpr operator T&() const&& noexcept;
};
template <class T, size_t... I> constexpr bool BraceInitialisable(std::index_sequence<I...>) {
    // Asks whether T accepts as many initializers as there are indices. The comma expression
    // discards the index and leaves one AnyValue for each.
    return requires {
        T{(void(I), AnyValue{})...};
    };
}
// Tries one more initializer at a time until the braces no longer compile. With three plain
// members, one, two and three are accepted and four is not, so the result is 3. This works for
// aggregates; OS and OSProgram have constructors and are therefore not in the list below.
template <class T, size_t N = 0> constexpr size_t MemberCount() {
    if constexpr (!BraceInitialisable<T>(std::make_index_sequence<N + 1>{}))
        return N;
    else
        return MemberCount<T, N + 1>();
}
template <class... T> constexpr bool EveryMemberListed() {
    // The fold needs each type's member count to equal its number of listed fields, so a new
    // member without a list entry stops the build.
    return ((MemberCount<T>() == kFieldCount<T>)&&...);
}

// A member left out of a field list would be lost by every save and copy.
static_assert(
    EveryMemberListed<PCCase, MotherBoard, CPU, RAM, VideoCard, HDD, SSD, PowerSupply, Cooler, ThermalGrease,
                      Monitor, PCCasePattern, CPUPattern, OSPattern, OSProgrammPattern>());

TEST_F(ItemsTest, StoredFormKeepsTheDeclaredFieldOrder) {
    // The whole text is compared, so key order, number format and enum numbers are all fixed.
    // Rarity 2 is Rare, cInterface 12 is M2, and whole floats keep their ".0". Reordering the
    // fields or renumbering an enum would break this text.
    const std::string ssd = JSON::UTo(SampleSSD());
    EXPECT_EQ(ssd,
              "{\"hwHash\":\"SS001\",\"prefabIndex\":2,\"iconIndex\":3,\"rarity\":2,\"rating\":4.0,"
              "\"factoryPrice\":89.0,\"wear\":90.0,\"manufacturer\":\"Flashy\",\"model\":\"F480\","
              "\"cInterface\":12,\"size\":{\"size\":480.0,\"unit\":2},\"ssdMemoryType\":3,\"formFactor\":3}");
    // Built-in software is stored in full, including its blank id; licDuration 6 is INFINITY_ and
    // arc 1 is X64.
    const std::string os = JSON::UTo(OS::LINUX);
    EXPECT_EQ(os, "{\"hwHash\":\"\",\"iconIndex\":0,\"rarity\":0,\"rating\":0.0,\"factoryPrice\":0.0,"
                  "\"osName\":\"LINUX\",\"version\":\"UBUNTU\",\"arc\":1,\"licDuration\":6}");
    EXPECT_EQ(JSON::UTo(SampleOSProgram()),
              "{\"hwHash\":\"OP001\",\"iconIndex\":4,\"rarity\":1,\"rating\":3.5,\"factoryPrice\":19.0,"
              "\"programName\":\"Guard\",\"version\":\"2.1\",\"licDuration\":2}");
    const std::string pattern = JSON::To(CoolerPattern{"label", SampleCooler()});
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix. The label is stored under "model" and the item under "obj".
    EXPECT_EQ(pattern.rfind("{\"model\":\"label\",\"obj\":{\"hwHash\":\"CO001\"", 0), 0u) << pattern;
    // A list of enums is stored as numbers: LGA1151 is 2 and AM4 is 16.
    EXPECT_NE(pattern.find("\"suppSockets\":[2,16]"), std::string::npos) << pattern;
}

} // namespace
} // namespace pcw
