// The stored text of a full player record, kept in fixtures/full-user.json: every kind of item, three
// complete PCs and every sub-record away from its new value. A change to any field list, key order,
// number form or kind list shows here as a changed byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "core/JSON.h"
#include "core/PCLot.h"
#include "player/User.h"
#include "tests/core/PCSamples.h"

namespace pcw {
namespace {

using namespace pc_samples;

// FromParts gives an optional that is opened without a check, so the parts must form a real date.
GameDateTime At(int year, int month, int day, int hour, int minute) {
    return GameDateTime(*DateTime::FromParts(year, month, day, hour, minute));
}

// A complete PC whose parts carry the given suffix in their ids, with software and a BIOS.
PC SamplePC(const std::string& id, int variant) {
    // Starts from the complete sample PC and gives its parts ids made of a short prefix and the
    // suffix, so "A" yields PCA, CPA and R1A. The variant, 0 to 2 here, moves other fields: 1
    // turns SLI_CF on, 2 adds a second video card and starts the mining. Changing any of this
    // changes the kept text wherever a PC is stored.
    PC pc = FullPC();
    pc.hwHash = "PC" + id;
    pc.source = variant == 0 ? HWSourceType::Created : HWSourceType::Bought;
    pc.pcCase->hwHash = "CS" + id;
    // Gives the enum values 2, 3 and 4 for the variants in use; a higher variant needs a colour
    // that exists.
    pc.pcCase->color = static_cast<PCCaseColor>(variant + 2);
    pc.pcCase->rarity = Rarity::Rare;
    pc.motherBoard->hwHash = "MB" + id;
    pc.motherBoard->SLI_CF = variant == 1;
    pc.cpu->hwHash = "CP" + id;
    pc.cpu->wear = 87.5f;
    pc.cpu->thermalGrease.manufacturer = "Gooey";
    pc.cpu->thermalGrease.model = "G1";
    pc.cpu->thermalGrease.thermCond = 8.5f;
    pc.cpu->thermalGreaseArea = 0.75f;
    pc.RAMs = {Stick("R1" + id), Stick("R2" + id)};
    pc.RAMs[1].timings.t1 = 16;
    pc.videoCards = {Card("V1" + id)};
    if (variant == 2) pc.videoCards.push_back(Card("V2" + id));
    pc.videoCards[0].wear = 63.25f;
    pc.videoCards[0].memorySize = MemorySize(6.0f, MemoryUnit::Gb);
    pc.HDDs = {Disk("HD" + id)};
    pc.SSDs = {Flash("SS" + id), Flash("SM" + id, true, 512.0f)};
    pc.powerSupply->hwHash = "PS" + id;
    pc.cooler->hwHash = "CL" + id;
    pc.cooler->maxCoolTDP = 95;
    pc.softWare.os = OS::LINUX;
    pc.softWare.os.hwHash = "OS" + id;
    pc.softWare.programs = {OSProgram::CCLEANER, OSProgram::CHROME};
    pc.softWare.viruses = variant;
    // Gives 0, 120 and 240, so one PC keeps the zero form in the text.
    pc.softWare.trashSize = 120 * variant;
    pc.softWare.driversRelevance = OSDriversRelevance::Fresh;
    pc.softWare.OSInstalled = true;
    pc.miningInfo.active = variant == 2;
    pc.miningInfo.startDateTime = At(2024, 3, 5, 10, 20 + variant);
    pc.miningInfo.perfomance = 0.35f;
    // Runs after the parts are in place and before the multiplier is raised: bios must exist for
    // the next line, and setting it up afterwards could undo the change.
    pc.InitializeBIOS();
    pc.bios->cpuClockMultiplier += variant;
    return pc;
}

// Takes the item by value and returns the changed copy, so the samples can be passed straight in.
// T can be any type with these four fields.
template <class T> T Named(T item, const std::string& hash, Rarity rarity, float price) {
    item.hwHash = hash;
    item.rarity = rarity;
    item.factoryPrice = price;
    item.iconIndex = 3;
    return item;
}

// Builds the record the fixture holds. Everything in it is fixed, with no clock or random id,
// because the text must come out the same on each run. After an intended change here the fixture
// has to be written again.
User FullUser() {
    User u;
    u.userHash = "Hq3Zr8Lx0Pw5Nc7Vb2Mk9Tj4D";
    u.userName = "ann_the_builder";
    u.avatarId = 7;
    u.tutorialPassed = true;
    // Has to come before the lines below, which reach the sub-records through pointers and do not
    // check them.
    ProcessNullFields(u);

    Inventory& inv = *u.inventory;
    inv.pc = {SamplePC("A", 0), SamplePC("B", 1), SamplePC("C", 2)};
    inv.pcCase = {Named(Tower(), "iCase", Rarity::Normal, 55.5f)};
    inv.pcCase[0].integratedPS = true;
    inv.pcCase[0].ps = Supply();
    inv.mb = {Named(Board(), "iMB01", Rarity::UnReal, 199.99f)};
    // 0.1f has no exact binary form, so this price shows whether a float is written in its short
    // form. The whole and half prices around it cover the other number forms.
    inv.cpu = {Named(Processor(), "iCPU1", Rarity::Exclusive, 0.1f)};
    inv.vc = {Named(Card(), "iVC01", Rarity::Santa, 1234.5f), Named(Card(), "iVC02", Rarity::Normal, 975.0f)};
    inv.ram = {Named(Stick(), "iRAM1", Rarity::Innovation, 33.3f)};
    inv.hdd = {Named(Disk(), "iHDD1", Rarity::Ancient, 45.0f)};
    inv.ssd = {Named(Flash("x", true), "iSSD1", Rarity::Rare, 89.0f)};
    inv.ps = {Named(Supply(), "iPSU1", Rarity::Normal, 70.25f)};
    inv.cool = {Named(Fan(), "iCOOL", Rarity::Normal, 25.0f)};
    ThermalGrease paste;
    paste.manufacturer = "Gooey";
    paste.model = "G2";
    paste.thermCond = 12.5f;
    paste.wear = 100.0f;
    inv.tg = {Named(paste, "iTG01", Rarity::Rare, 9.99f)};
    // A copy of the shared LINUX constant: the id is set on the copy, and the constant stays as it
    // is for the PCs that use it.
    OS os = OS::LINUX;
    os.hwHash = "iOS01";
    inv.os = {os};
    OSProgram program = OSProgram::GEEKBENCH;
    program.hwHash = "iPRG1";
    // The second program keeps the id of its constant, so the list holds both an item with its own
    // id and one without a change.
    inv.osP = {program, OSProgram::WALL};

    u.currency->USD(12345.67);
    u.currency->BTC(0.12345);
    u.stats->userLevel = UserLevel::SKILLED;
    // Written to the field directly and not through EXP(), so no level-up runs and no reward
    // alters the balance set above.
    u.stats->exp = 2500.5f;
    u.stats->reputation = 345;
    u.stats->companyGems = 12.75f;
    u.skills->SetSkillStep(SkillType::Spreading, 3);
    u.skills->SetSkillStep(SkillType::Overclocking, 20);
    u.skills->SetSkillStep(SkillType::Mining, 9);
    u.property->roomId = 2;
    u.property->maxCapacityPC = 6;
    u.property->cTree = true;
    u.property->monitor.prefabId = 3;
    u.property->monitor.model = "WIDE 27";
    u.property->monitor.frequencyLimit = 144;
    u.property->monitor.resolution = "2560x1440";
    u.property->monitor.diagonal = 27;
    u.property->monitor.matrix = "IPS";
    u.property->monitor.minimumRequirementUserLevel = 4;
    u.property->monitor.price = 0.05f;

    u.accountInfo->onlineInfo.online = false;
    u.accountInfo->onlineInfo.lastActivityTime = "2024-03-05T09:00:00";
    u.accountInfo->banInfo.banned = true;
    u.accountInfo->banInfo.banExpiringTime = *DateTime::FromParts(2030, 1, 2, 3, 4);
    // The quotes inside the reason make the writer escape them, and the reader undo it.
    u.accountInfo->banInfo.banReason = "spam \"in\" chat";
    u.accountInfo->privacyPolicyAccepted = true;

    u.friends->friends = {MiniUser("fh1", "bob", 2), MiniUser("fh2", "cleo", 5)};
    u.friends->inputFriends = {MiniUser("fh3", "dan", 1)};
    u.friends->outputFriends = {MiniUser("fh4", "eve", 0)};
    u.dialogReferences->dialogReference.emplace_back("bob", 12);

    Order order;
    order.accepted = true;
    order.orderHash = "ORD01";
    order.customerName = "Marta Kowal";
    order.customerAvatarID = 11;
    order.orderType = OrderType::Upgrade;
    // Requirement values are handed over as JSON text: a memory size as the writer gives it, a
    // number as 1500.5, a string with its own quotes, a flag as true.
    order.requirements[PCRequirementType::RAMSize] = JsonValue(JSON::To(MemorySize(16.0f, MemoryUnit::Gb)));
    order.requirements[PCRequirementType::CPUBenchmark] = JsonValue("1500.5");
    order.requirements[PCRequirementType::InstallOS] = JsonValue("\"LINUX\"");
    PC customers = SamplePC("D", 1);
    // Variant 1 sets the source to Bought, so it is overwritten to mark a customer's PC.
    customers.source = HWSourceType::GivenByTask;
    order.pcObject = customers;
    order.reward = RewardOrder{250.5f, 120.0f, 3.0f};
    // The second order leaves its PC, type, avatar and accepted flag unset, so the text also
    // covers an order in its plain form.
    Order create;
    create.orderHash = "ORD02";
    create.customerName = "Jon Ferris";
    create.requirements[PCRequirementType::WaterCooler] = JsonValue("true");
    create.reward = RewardOrder{80.0f, 40.0f, 1.0f};
    u.orders->orders = {order, create};
    u.orders->concurrentOrdersLimit = 5;

    u.ownShop->status.bought = true;
    u.ownShop->status.adsLeft = 0;
    u.ownShop->status.setuped = true;
    PCLot lot;
    lot.obj = SamplePC("E", 2);
    lot.price = 1999.95f;
    u.ownShop->pcLots = {lot};
    u.ownShop->parameters.name = "Ann's Rigs";
    u.ownShop->parameters.logoId = 2;
    u.ownShop->parameters.shopLevel = 3;
    u.ownShop->parameters.shopReputation = 48;
    u.ownShop->parameters.totalEarnedMoney = 10500.25f;
    u.ownShop->parameters.lotsLimit = 8;

    u.miningRoom->miningPC = {SamplePC("F", 2)};
    u.miningRoom->status.bought = true;
    u.miningRoom->status.adsLeft = 1;
    u.miningRoom->parameters.roomLevel = 2;
    u.miningRoom->parameters.pcLimit = 7;
    return u;
}

// Found from the source tree's assets folder, so the test does not depend on the directory it is
// run from.
std::filesystem::path FixtureFile() {
    return std::filesystem::path(PCW_SOURCE_ASSETS).parent_path() / "tests/player/fixtures/full-user.json";
}

std::optional<std::string> ReadFixture() {
    // Binary mode keeps line ends as they are; a translated byte would break the comparison. A
    // file that cannot be opened gives nullopt, while an empty one gives an empty string.
    std::ifstream in(FixtureFile(), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// PCW_FIXTURE_OUT=FILE writes what the code gives now, to compare or to renew the fixture on purpose.
void WriteActual(const std::string& text) {
    // An empty variable counts as unset. The temporary stream closes at the end of the statement,
    // so the file is complete before the comparison starts.
    if (const char* out = std::getenv("PCW_FIXTURE_OUT"); out && *out)
        std::ofstream(out, std::ios::binary) << text;
}

TEST(FullRecordTest, FullRecordWritesTheKeptTextByteForByte) {
    const std::string written = JSON::To(FullUser());
    // Comes before the fixture is read, so the text can be written out even when the fixture is
    // missing or differs.
    WriteActual(written);
    const std::optional<std::string> kept = ReadFixture();
    ASSERT_TRUE(kept) << "missing " << FixtureFile();
    // Compared as a whole, so that the first difference is shown in context.
    EXPECT_EQ(written, *kept);
}

// Starts from the file and not from FullUser, so a field the reader drops or changes shows up when
// the record is written again.
TEST(FullRecordTest, KeptTextReadsBackAndWritesTheSameBytes) {
    const std::optional<std::string> kept = ReadFixture();
    ASSERT_TRUE(kept) << "missing " << FixtureFile();
    const std::optional<User> back = JSON::From<User>(*kept);
    ASSERT_TRUE(back);
    EXPECT_EQ(JSON::To(*back), *kept);
    // What the reader filled is the full record, not a record that happens to write the same.
    ASSERT_TRUE(back->inventory);
    // The sum over the lists in FullUser: 3 PCs, 2 video cards, 2 programs and one item in each of
    // the other ten lists make 17.
    EXPECT_EQ(back->inventory->ItemsCount(), 17u);
    EXPECT_EQ(back->inventory->pc.size(), 3u);
    EXPECT_TRUE(back->inventory->pc[2].isCompleted());
    ASSERT_TRUE(back->orders);
    ASSERT_EQ(back->orders->orders.size(), 2u);
    EXPECT_TRUE(back->orders->orders[0].pcObject);
}

} // namespace
} // namespace pcw
