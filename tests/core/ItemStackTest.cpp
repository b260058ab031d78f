/*
 * Checks how a bundle of items draws random entries from another bundle, and how bundles of items
 * or of ids are stored. A draw first picks a kind among the hardware lists that are not empty,
 * then an entry of that list, and appends a copy to the same list of the receiver. The draws use
 * the shared random generator, so tests that depend on particular results seed it first. Whole
 * PCs, systems and programs count as contents but are not drawn.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ItemHashesStack.h"
#include "core/ItemStack.h"
#include "core/JSON.h"
#include "core/Random.h"

namespace pcw {
namespace {

// Fills in just the maker and model and leaves the other fields at their defaults, since the tests
// tell items apart by model.
template <class T> T Named(const std::string& model) {
    T item;
    item.manufacturer = "GODRAM";
    item.model = model;
    return item;
}

// The model names drawn into a bundle, by list.
std::vector<std::string> DrawnModels(const ItemStack& s) {
    // Results are grouped by list in a fixed order, with each list in the order it was filled. The
    // prefix shows which list an item landed in. The lists pc, os and osP are left out, as draws
    // do not use them.
    std::vector<std::string> out;
    for (const auto& x : s.pcCase)
        out.push_back("case " + x.model);
    for (const auto& x : s.mb)
        out.push_back("mb " + x.model);
    for (const auto& x : s.cpu)
        out.push_back("cpu " + x.model);
    for (const auto& x : s.ram)
        out.push_back("ram " + x.model);
    for (const auto& x : s.vc)
        out.push_back("vc " + x.model);
    for (const auto& x : s.hdd)
        out.push_back("hdd " + x.model);
    for (const auto& x : s.ssd)
        out.push_back("ssd " + x.model);
    for (const auto& x : s.ps)
        out.push_back("ps " + x.model);
    for (const auto& x : s.cool)
        out.push_back("cool " + x.model);
    for (const auto& x : s.tg)
        out.push_back("tg " + x.model);
    return out;
}

TEST(ItemStackTest, ASingleItemIsDrawnEveryTime) {
    ItemStack source;
    source.tg.push_back(Named<ThermalGrease>("Paste"));
    ItemStack stock;
    EXPECT_EQ(stock.ItemsCount(), 0u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(stock.AddRandomItemFromItemStack(source));
    EXPECT_EQ(stock.ItemsCount(), 3u); // the same entry three times
    ASSERT_EQ(stock.tg.size(), 3u);
    for (const auto& tg : stock.tg)
        EXPECT_EQ(tg.model, "Paste");
    EXPECT_EQ(source.ItemsCount(), 1u); // the source is not changed
}

// A source may hold items and still have nothing to draw. The call must then return false and
// leave the receiver alone, which the one CPU put in beforehand shows.
TEST(ItemStackTest, NothingToDrawWithoutHardware) {
    struct Case {
        const char* name;
        ItemStack source;
    };
    std::vector<Case> cases(4);
    cases[0].name = "empty";
    cases[1].name = "PCs only";
    cases[1].source.pc.emplace_back();
    cases[2].name = "systems only";
    cases[2].source.os.push_back(OS::LINUX);
    cases[3].name = "programs only";
    cases[3].source.osP = OSProgram::InternetPrograms;
    for (const Case& c : cases) {
        ItemStack stock;
        stock.cpu.push_back(Named<CPU>("Kept"));
        EXPECT_FALSE(stock.AddRandomItemFromItemStack(c.source)) << c.name;
        EXPECT_EQ(stock.ItemsCount(), 1u) << c.name;
    }
}

TEST(ItemStackTest, EachKindHeldIsEquallyLikelyWhateverItsSize) {
    // The bounds below are statistical, so a fixed seed keeps the outcome the same on each run.
    Random::Shared().Seed(2024);
    ItemStack source;
    source.pcCase.push_back(Named<PCCase>("Case"));
    for (int i = 0; i < 100; ++i)
        source.cpu.push_back(Named<CPU>("Cpu " + std::to_string(i)));
    ItemStack stock;
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(stock.AddRandomItemFromItemStack(source));
    // Two kinds are held, so about 1000 of 2000 draws should be the case, with a standard
    // deviation near 22. If entries were weighted equally instead, one case among 101 entries
    // would come up only about 20 times.
    EXPECT_GT(stock.pcCase.size(), 900u);
    EXPECT_LT(stock.pcCase.size(), 1100u);
    EXPECT_EQ(stock.pcCase.size() + stock.cpu.size(), 2000u);
    std::set<std::string> cpus;
    for (const auto& c : stock.cpu)
        cpus.insert(c.model);
    EXPECT_GT(cpus.size(), 90u); // every entry of a list can come up
}

TEST(ItemStackTest, EveryHardwareListCanBeDrawnAndGoesToItsOwnList) {
    Random::Shared().Seed(5);
    ItemStack source;
    source.pcCase.push_back(Named<PCCase>("a"));
    source.mb.push_back(Named<MotherBoard>("b"));
    source.cpu.push_back(Named<CPU>("c"));
    source.ram.push_back(Named<RAM>("d"));
    source.vc.push_back(Named<VideoCard>("e"));
    source.hdd.push_back(Named<HDD>("f"));
    source.ssd.push_back(Named<SSD>("g"));
    source.ps.push_back(Named<PowerSupply>("h"));
    source.cool.push_back(Named<Cooler>("i"));
    source.tg.push_back(Named<ThermalGrease>("j"));
    source.tg.push_back(Named<ThermalGrease>("k"));
    // A whole PC is in the source so that the last check can show it is not drawn.
    source.pc.emplace_back();
    ItemStack stock;
    // Ten kinds share 600 draws, about 60 each, and the two pastes split theirs, so each entry is
    // all but certain to appear.
    for (int i = 0; i < 600; ++i)
        stock.AddRandomItemFromItemStack(source);
    std::set<std::string> seen;
    for (const auto& m : DrawnModels(stock))
        seen.insert(m);
    EXPECT_EQ(seen, (std::set<std::string>{"case a", "mb b", "cpu c", "ram d", "vc e", "hdd f", "ssd g",
                                           "ps h", "cool i", "tg j", "tg k"}));
    EXPECT_TRUE(stock.pc.empty());
}

TEST(ItemStackTest, TheDrawTakesTheKindsInTheBundlesOrderMemoryBeforeVideoCards) {
    ItemStack source;
    source.pcCase.push_back(Named<PCCase>("a"));
    source.vc.push_back(Named<VideoCard>("e"));
    source.ram.push_back(Named<RAM>("d"));
    source.ram.push_back(Named<RAM>("d2"));
    source.tg.push_back(Named<ThermalGrease>("j"));
    Random::Shared().Seed(31);
    ItemStack stock;
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(stock.AddRandomItemFromItemStack(source));

    // The same draws made by hand: the kind among those held, in the bundles' order, then the entry.
    Random::Shared().Seed(31);
    // The replay makes the same calls on the reseeded generator: first an index into the kinds
    // held, then an index into that kind's entries. Adding, dropping or swapping a call in the
    // real draw could change which items come out for a given seed. The kinds count in the
    // bundle's order, so ram comes before vc although the source was filled the other way round.
    std::vector<std::string> expected;
    const std::vector<std::pair<std::string, std::vector<std::string>>> held = {
        {"case", {"a"}}, {"ram", {"d", "d2"}}, {"vc", {"e"}}, {"tg", {"j"}}};
    for (int i = 0; i < 40; ++i) {
        const auto& [kind, models] = held[Random::Shared().Index(held.size())];
        expected.push_back(kind + " " + models[Random::Shared().Index(models.size())]);
    }
    // The hand-made draws are in the order they happened, but the receiver keeps them by list.
    // Grouping on the word before the first space, with the order inside each group kept, makes
    // the two comparable.
    std::map<std::string, std::vector<std::string>> byList;
    for (const std::string& m : expected)
        byList[m.substr(0, m.find(' '))].push_back(m);
    std::vector<std::string> expectedByList;
    for (const char* list : {"case", "ram", "vc", "tg"})
        for (const std::string& m : byList[list])
            expectedByList.push_back(m);
    EXPECT_EQ(DrawnModels(stock), expectedByList);
}

TEST(ItemStackTest, AFixedSeedRepeatsTheDraws) {
    ItemStack source;
    for (int i = 0; i < 5; ++i) {
        source.ram.push_back(Named<RAM>("r" + std::to_string(i)));
        source.ssd.push_back(Named<SSD>("s" + std::to_string(i)));
    }
    auto draw = [&] {
        // Seeding inside the lambda starts both runs from the same generator state.
        Random::Shared().Seed(99);
        ItemStack stock;
        for (int i = 0; i < 20; ++i)
            stock.AddRandomItemFromItemStack(source);
        return DrawnModels(stock);
    };
    EXPECT_EQ(draw(), draw());
}

TEST(ItemStackTest, ABundleCanDrawFromItself) {
    ItemStack stock;
    stock.hdd.push_back(Named<HDD>("Disk"));
    // Source and receiver are one object, so appending can reallocate the very list the chosen
    // entry lives in. The entry has to be copied properly: one disk and 50 draws make 51.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(stock.AddRandomItemFromItemStack(stock));
    EXPECT_EQ(stock.hdd.size(), 51u);
    EXPECT_EQ(stock.hdd.back().model, "Disk");
}

TEST(ItemStackTest, StoredFormKeepsTheListOrderMemoryBeforeVideoCards) {
    const std::string empty = R"({"pc":[],"pcCase":[],"mb":[],"cpu":[],"ram":[],"vc":[],"hdd":[],"ssd":[],)"
                              R"("ps":[],"cool":[],"tg":[],"os":[],"osP":[]})";
    // Both bundle types use the same keys in the same order, so their empty forms are the same
    // text.
    EXPECT_EQ(JSON::To(ItemStack()), empty);
    EXPECT_EQ(JSON::To(ItemHashesStack()), empty);
    EXPECT_EQ(JSON::UTo(ItemHashesStack()), empty);

    ItemStack stock;
    stock.ram.push_back(Named<RAM>("Stick"));
    stock.vc.push_back(Named<VideoCard>("Card"));
    auto back = JSON::From<ItemStack>(JSON::To(stock));
    ASSERT_TRUE(back);
    EXPECT_EQ(DrawnModels(*back), DrawnModels(stock));
}

TEST(ItemHashesStackTest, CountsAndRoundTripsInBothForms) {
    ItemHashesStack offer;
    EXPECT_EQ(offer.ItemsCount(), 0u);
    offer.pc = {"PC001"};
    offer.ram = {"RA001", "RA002"};
    offer.osP = {"OP001"};
    EXPECT_EQ(offer.ItemsCount(), 4u);
    // UFrom has to read what either writer produced, so both texts go through the same reader.
    for (const std::string& text : {JSON::To(offer), JSON::UTo(offer)}) {
        auto back = JSON::UFrom<ItemHashesStack>(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->pc, offer.pc);
        EXPECT_EQ(back->ram, offer.ram);
        EXPECT_EQ(back->osP, offer.osP);
        EXPECT_EQ(back->ItemsCount(), 4u);
    }
}

} // namespace
} // namespace pcw
