// New orders: the draws, the rules per requirement, the reward, the stored form, and that every order
// can be met with catalogue parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/HardWareDB.h"
#include "core/JSON.h"
#include "core/MemorySize.h"
#include "core/PCRequirement.h"
#include "core/Random.h"
#include "economy/OrderTexts.h"
#include "economy/Orders.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/economy/OrderFulfil.h"
#include "tests/economy/OrderSamples.h"

namespace pcw {
namespace {

using Req = PCRequirementType;
using namespace order_samples;

class OrderGenerationTest : public ::testing::Test {
protected:
    // The fixed seed makes the random draws repeat from run to run. The short name lists let tests
    // tell from a customer's name which list it came from.
    void SetUp() override {
        engine::Log::SetEcho(false);
        Random::Shared().Seed(77);
        LoadNames();
    }
    // Draws orders of the catalogue until `count` of the type were made.
    std::vector<OrderDraw> Draws(const HWPattern& catalogue, OrderType type, int count) {
        // Replaces the catalogue behind HardWareDB, and it stays loaded after the return, so
        // WorkCost later prices parts from the same lists the orders were drawn from.
        LoadHWDB(catalogue);
        std::vector<OrderDraw> out;
        // The order type is random, so unwanted types are thrown away. The budget is twenty draws
        // per wanted order, 3000 for 150, and running out shows up as a count mismatch below
        // instead of an endless loop.
        for (int i = 0; static_cast<int>(out.size()) < count && i < count * 20; ++i) {
            auto draw = GenerateOrderDraw();
            if (!draw) ADD_FAILURE() << "no order at draw " << i;
            if (draw && draw->order.orderType == type) out.push_back(std::move(*draw));
        }
        EXPECT_EQ(static_cast<int>(out.size()), count);
        return out;
    }
    static bool Has(const Order& o, Req key) { return o.requirements.find(key) != o.requirements.end(); }
    engine::Engine run; // a fresh run
};

// What the reward of an Upgrade or OptimizeOS order pays for each of its requirements.
float WorkCost(const Order& o, const PC& drawn) {
    float b = 0;
    // Gives the price of the first catalogue entry that passes, the same pick Fulfil makes. A miss
    // is reported and priced at zero, so the sum goes on. The zero is a float because both returns
    // of the lambda must have one type.
    const auto first = [](const auto& list, auto keep) {
        for (const auto& r : list)
            if (keep(r)) return r.factoryPrice;
        ADD_FAILURE() << "no catalogue part for a drawn requirement";
        return 0.0f;
    };
    for (const auto& [key, value] : o.requirements) {
        const std::string text = RequirementValueText(value);
        switch (key) {
        case Req::CPUBenchmark: {
            // The comparison is strict and tied to the drawn socket: a CPU that only equals the
            // asked score is not the one paid for.
            const float v = *ReadRequirementValue<float>(value);
            b += first(HardWareDB::cpus(), [&](const CPU& c) {
                return c.socket == drawn.cpu->socket && c.GetBenchmarkEvaluation() > v;
            });
            break;
        }
        case Req::RAMSize: {
            float total = 0;
            for (const RAM& r : drawn.RAMs)
                total += r.sizeOfRAM.ToGb().size;
            // Measured against the PC as drawn. Unlike Fulfil, a gap of zero or less is not
            // skipped: it finds no stick and fails the test, so a drawn RAMSize must ask for more
            // than is fitted, by exactly one stick of the catalogue.
            const float extra = ReadRequirementValue<MemorySize>(value)->size - total;
            b += first(HardWareDB::RAMs(), [&](const RAM& r) { return r.sizeOfRAM.ToGb().size == extra; });
            break;
        }
        case Req::InstallOS:
            // LINUX costs only the work, 25. Any other system is priced as the first one in the
            // list, so WINDOWS at 40 in the sample catalogue comes to 65.
            b += (text == OS::LINUX.osName ? 0.0f : HardWareDB::OSs().front().factoryPrice) + 25.0f;
            break;
        case Req::Viruses:
            b += 60.0f;
            break;
        case Req::Drivers:
            b += 25.0f;
            break;
        case Req::TrashFiles:
            // The value is not looked at: the first program of the list is charged, which is ESET
            // at 30 in the sample catalogue, so 55 with the work.
            b += HardWareDB::OSPrograms().front().factoryPrice + 25.0f;
            break;
        case Req::Games:
            // The named program plus 30 for the work: RACER at 15 gives 45.
            b += first(HardWareDB::OSPrograms(), [&](const OSProgram& p) { return p.programName == text; }) +
                 30.0f;
            break;
        case Req::TotalDriveMemorySize:
            b += first(HardWareDB::HDDs(), [](const HDD& d) { return d.size.ToGb().size >= 512; });
            break;
        case Req::SSD:
            b += first(HardWareDB::SSDs(), [](const SSD& s) { return s.formFactor == FormFactor::FF_2_5; });
            break;
        case Req::M2SSD:
            b += first(HardWareDB::SSDs(), [](const SSD& s) { return s.formFactor == FormFactor::FF_M2; });
            break;
        case Req::PSPower: {
            const int v = *ReadRequirementValue<int32_t>(value);
            b += first(HardWareDB::PowerSupplys(), [&](const PowerSupply& p) { return p.power >= v; });
            break;
        }
        case Req::WaterCooler:
            b += first(HardWareDB::Coolers(),
                       [](const Cooler& c) { return c.coolerType == CoolerType::WaterCooler; });
            break;
        case Req::VideocardsBenchmark: {
            const float v = *ReadRequirementValue<float>(value);
            b += first(HardWareDB::videoCards(), [&](const VideoCard& c) {
                // The score belongs to the whole PC, so each card is tried in a copy of the drawn
                // one, just as Fulfil does. Comparing cards alone could pick, and price, a
                // different card.
                PC changed = drawn;
                if (changed.videoCards.empty())
                    changed.videoCards.push_back(c);
                else
                    changed.videoCards.front() = c;
                changed.ResetBIOSToDefault();
                return changed.GetBenchmarkEvaluation().vc >= v;
            });
            break;
        }
        default:
            ADD_FAILURE() << "a Create key in a work order";
        }
    }
    return b;
}

// Each row gives an order type, the requirement kinds it may contain, whether it brings a
// customer's PC and whether that PC has a system installed. The 150 orders drawn per type are held
// against their row, and the reward is worked out again independently of the generator.
TEST_F(OrderGenerationTest, EachTypeDrawsItsOwnKeysAndBringsItsCustomersPC) {
    struct Case {
        OrderType type;
        std::set<Req> keys;
        bool customerPC, os;
    } cases[] = {
        {OrderType::Create,
         {Req::Purpose, Req::Socket, Req::Chipset, Req::CPUManufacturer, Req::RAMType, Req::RAMSize, Req::SSD,
          Req::M2SSD, Req::PSPower, Req::WaterCooler},
         false,
         false},
        {OrderType::Upgrade,
         {Req::CPUBenchmark, Req::RAMSize, Req::VideocardsBenchmark, Req::TotalDriveMemorySize, Req::SSD,
          Req::M2SSD, Req::PSPower, Req::WaterCooler},
         true,
         true},
        {OrderType::OptimizeOS,
         {Req::InstallOS, Req::Viruses, Req::Drivers, Req::TrashFiles, Req::Games},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        std::set<std::string> hashes;
        for (const OrderDraw& d : Draws(Catalogue(), c.type, 150)) {
            const Order& o = d.order;
            ASSERT_FALSE(o.requirements.empty());
            EXPECT_LE(o.requirements.size(), c.type == OrderType::OptimizeOS ? 5u : 4u);
            for (const auto& [key, value] : o.requirements)
                EXPECT_TRUE(c.keys.count(key)) << static_cast<int>(key);
            EXPECT_FALSE(o.accepted);
            EXPECT_GE(o.customerAvatarID, 0);
            EXPECT_LE(o.customerAvatarID, 8);
            EXPECT_EQ(o.orderHash.size(), 5u);
            hashes.insert(o.orderHash);
            // Avatars 3, 4 and 8 go with the girls' names and the other six with the boys', so the
            // picture and the name must be drawn together.
            const bool female = o.customerAvatarID == 3 || o.customerAvatarID == 4 || o.customerAvatarID == 8;
            EXPECT_TRUE(female ? (o.customerName == "Clara" || o.customerName == "Dana")
                               : (o.customerName == "Adam" || o.customerName == "Ben"))
                << o.customerAvatarID << " " << o.customerName;
            // Has to stop the test on a mismatch, because the lines further down dereference
            // pcObject.
            ASSERT_EQ(o.pcObject.has_value(), c.customerPC);
            if (c.type == OrderType::OptimizeOS) {
                EXPECT_TRUE(Has(o, Req::InstallOS)) << "always asks for a system";
            }
            // A Create order has no customer's PC, which its stored form must show as null. Its
            // reward is the factory cost of the drawn PC plus a fifth, and the loop moves on
            // before pcObject is touched.
            if (!c.customerPC) {
                EXPECT_NE(JSON::To(o).find("\"pcObject\":null"), std::string::npos);
                EXPECT_FLOAT_EQ(o.reward.USD, d.drawnPC.GetFactoryCost() * 1.2f);
                continue;
            }
            EXPECT_EQ(o.pcObject->source, HWSourceType::GivenByTask);
            EXPECT_NE(o.pcObject->hwHash, d.drawnPC.hwHash) << "the customer's PC has a hash of its own";
            EXPECT_EQ(o.pcObject->softWare.IsOSInstalled(), c.os);
            // The reward is the summed cost plus 35 percent: LINUX at 25 and virus removal at 60
            // make 85, which pays 114.75. The tolerance of a cent absorbs float rounding when the
            // parts are added in another order.
            EXPECT_NEAR(o.reward.USD, WorkCost(o, d.drawnPC) * 1.35f, 0.01f)
                << "each requirement's part is paid once: " << JSON::To(o.requirements);
        }
        // Hashes are random and short, so a few repeats among 150 are tolerated.
        EXPECT_GT(hashes.size(), 140u);
    }
}

// The 900 row is a third and a half of the dollars. By that measure 240 would give 80 and 120, and
// 6000 would give 2000 and 3000, but the rows expect 100 and 150, and 1500 for both, so the low
// and high bounds apply there.
TEST_F(OrderGenerationTest, ExperienceAndReputationFollowTheDollarsWithinTheirBounds) {
    struct Case {
        float usd;
        float expLow, repLow;
    } cases[] = {{240, 100, 150}, {6000, 1500, 1500}, {900, 300, 450}, {0, 100, 150}};
    for (const Case& c : cases) {
        // The step is added after the bounds: 6000 dollars at step 4 expects 1540 experience and
        // 1560 reputation, both above 1500.
        for (int step = 0; step <= 4; ++step) {
            EXPECT_EQ(order_rules::ExperienceFor(c.usd, step), c.expLow + 10.0f * static_cast<float>(step))
                << c.usd;
            EXPECT_EQ(order_rules::ReputationFor(c.usd, step), c.repLow + 15.0f * static_cast<float>(step))
                << c.usd;
        }
    }
    // The drawn steps reach both ends.
    std::set<float> bonus;
    // Taking away the value for step 0 leaves just the bonus. 200 orders are drawn so that each of
    // the five steps turns up, and a sixth value would break the equality too.
    for (const OrderDraw& d : Draws(Catalogue(), OrderType::Create, 200))
        bonus.insert(d.order.reward.EXP - order_rules::ExperienceFor(d.order.reward.USD, 0));
    EXPECT_EQ(bonus, (std::set<float>{0, 10, 20, 30, 40}));
}

TEST_F(OrderGenerationTest, PurposeIsAskedOnlyOfAllGamesParts) {
    // Work boards never give Purpose.
    HWPattern work = Catalogue();
    work.motherBoardList.front().obj.purpose = Purpose::Work;
    for (const OrderDraw& d : Draws(work, OrderType::Create, 120))
        EXPECT_FALSE(Has(d.order, Req::Purpose));
    // Games board and CPU with integrated graphics and no card at all give Games.
    HWPattern integrated = Catalogue();
    // With no cards in the catalogue, a PC can show a picture only through its CPU, so every CPU
    // gets integrated graphics.
    integrated.videoCardList.clear();
    for (auto& c : integrated.cpuList)
        c.obj.integratedGPU = IntegratedGPU::UHD630;
    // Purpose is one of several kinds a Create order may draw, so orders without it are skipped.
    // The final count makes sure the loop did not pass by skipping all of them.
    int purposes = 0;
    for (const OrderDraw& d : Draws(integrated, OrderType::Create, 120)) {
        ASSERT_TRUE(d.drawnPC.videoCards.empty());
        if (!Has(d.order, Req::Purpose)) continue;
        ++purposes;
        EXPECT_EQ(
            ObjectTranslator::ObjectToString(Req::Purpose, d.order.requirements.find(Req::Purpose)->second),
            "Games");
    }
    EXPECT_GT(purposes, 10);
}

TEST_F(OrderGenerationTest, APCThatAdmitsFewerKindsEndsWithTheKindsItAdmits) {
    // No stronger CPU, card or supply, only a water cooler, only 8 GB sticks, only 2.5-inch SSDs:
    // an Upgrade admits at most RAMSize, TotalDriveMemorySize and SSD.
    HWPattern few = Catalogue();
    // These cuts go by position, so they depend on the order in which Catalogue() lists its
    // entries: the weaker part first, the fan before the water cooler, and the sticks as 2, 4 and
    // 8 GB.
    few.cpuList.resize(1);
    few.videoCardList.resize(1);
    few.powerSupplyList.resize(1);
    few.coolerList.erase(few.coolerList.begin());
    few.ramList.erase(few.ramList.begin(), few.ramList.begin() + 2);
    few.ssdList.resize(1);
    // Counts the orders that ended with fewer than the three possible kinds. At least one must
    // occur, or the case named in the test was never reached.
    int fewer = 0;
    for (const OrderDraw& d : Draws(few, OrderType::Upgrade, 200)) {
        EXPECT_LE(d.order.requirements.size(), 3u);
        for (const auto& [key, value] : d.order.requirements)
            EXPECT_TRUE(key == Req::RAMSize || key == Req::TotalDriveMemorySize || key == Req::SSD);
        fewer += d.order.requirements.size() < 3 ? 1 : 0;
    }
    EXPECT_GT(fewer, 0);
}

TEST_F(OrderGenerationTest, TheStoredFormRoundTripsTextsAndResults) {
    LoadHWDB(Catalogue());
    const OrderTexts texts = OrderTexts::Build();
    for (int i = 0; i < 200; ++i) {
        auto d = GenerateOrderDraw();
        ASSERT_TRUE(d);
        // The order is written, read and written again, and the two texts must be equal, which
        // covers every stored field without comparing them one by one.
        const std::string stored = JSON::To(d->order);
        auto loaded = JSON::From<Order>(stored);
        ASSERT_TRUE(loaded) << stored.substr(0, 200);
        EXPECT_EQ(JSON::To(*loaded), stored);
        // The checks run on this PC, made to meet the order, and on the PC as drawn, so a loaded
        // value has to agree both where a requirement is met and where it may not be.
        const PC pc = order_fulfil::Fulfil(d->order, d->drawnPC);
        // The walk below moves two iterators together and tests only one against its end, so the
        // sizes have to match first.
        ASSERT_EQ(loaded->requirements.size(), d->order.requirements.size());
        auto a = d->order.requirements.begin();
        for (auto b = loaded->requirements.begin(); b != loaded->requirements.end(); ++a, ++b) {
            ASSERT_EQ(a->first, b->first);
            EXPECT_EQ(texts.RequirementLine(a->first, a->second), texts.RequirementLine(b->first, b->second));
            EXPECT_EQ(pc.CheckRequirement(a->first, a->second), pc.CheckRequirement(b->first, b->second));
            EXPECT_EQ(d->drawnPC.CheckRequirement(a->first, a->second),
                      d->drawnPC.CheckRequirement(b->first, b->second));
        }
    }
}

// Every order drawn from the shipped catalogue ends, and the PC the player would make of the
// customer's (or the drawn) PC with the catalogue parts each requirement names meets all of it.
TEST_F(OrderGenerationTest, TenThousandOrdersOfTheShippedCatalogueCanAllBeMet) {
    ASSERT_TRUE(LoadShippedCatalogue());
    int made = 0;
    std::set<Req> seen;
    for (int i = 0; i < 10000; ++i) {
        auto d = GenerateOrderDraw();
        ASSERT_TRUE(d) << "draw " << i;
        ++made;
        // Starts from the drawn PC because a Create order has no pcObject to start from.
        const PC pc = order_fulfil::Fulfil(d->order, d->drawnPC);
        for (const auto& [key, value] : d->order.requirements) {
            seen.insert(key);
            // Stops at the first requirement that cannot be met. The draw number and the stored
            // value in the message identify the order, which the fixed seed brings back on the
            // next run.
            ASSERT_TRUE(pc.CheckRequirement(key, value))
                << "order " << i << " key " << static_cast<int>(key) << " " << value.text;
        }
    }
    EXPECT_EQ(made, 10000);
    // Create has 10 possible kinds, Upgrade 8 and OptimizeOS 5, as listed in the first test.
    // RAMSize, SSD, M2SSD, PSPower and WaterCooler belong to two types each, so 23 less 5 leaves
    // 18.
    EXPECT_EQ(seen.size(), 18u) << "every kind is drawn";
}

// The result is a plain sequence, not a set: CPUBenchmark and RAMSize together name MOTHERBOARD,
// CPU and RAM twice each. Comparing vectors fixes both the order and the repeats.
TEST_F(OrderGenerationTest, AllowedChangesRunPerRequirementInOrder) {
    const auto names = [](const std::vector<HWCategory>& list) {
        std::vector<std::string> out;
        for (const auto& c : list)
            out.push_back(c.name);
        return out;
    };
    Order o;
    o.requirements.insert_or_assign(Req::CPUBenchmark, JSON::ToValue(100.0f));
    o.requirements.insert_or_assign(Req::RAMSize, JSON::ToValue(MemorySize(8, MemoryUnit::Gb)));
    EXPECT_EQ(names(GetAllowedChanges(o)),
              (std::vector<std::string>{"MOTHERBOARD", "CPU", "RAM", "MOTHERBOARD", "RAM", "CPU"}));
    // Software work must open no hardware category at all.
    Order software;
    for (Req k : {Req::InstallOS, Req::Viruses, Req::Drivers, Req::TrashFiles, Req::Games})
        software.requirements.insert_or_assign(k, JSON::ToValue(std::string()));
    EXPECT_TRUE(GetAllowedChanges(software).empty());
    Order parts;
    for (Req k : {Req::PSPower, Req::WaterCooler, Req::M2SSD})
        parts.requirements.insert_or_assign(k, JSON::ToValue(std::string()));
    EXPECT_EQ(names(GetAllowedChanges(parts)),
              (std::vector<std::string>{"POWER SUPPLY", "COOLER", "MOTHERBOARD", "SSD"}));
}

} // namespace
} // namespace pcw
