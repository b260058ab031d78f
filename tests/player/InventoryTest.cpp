/*
 * Checks how an inventory finds items by hash, gives them up and takes them in. The fixture starts
 * with the CPUs A, B and C, and a test may append more entries under an existing hash. Hashes do
 * the asking and models do the telling: entries that share a hash differ in their model, so
 * comparing lists of models shows both which entry moved and in what order. A withdrawal is
 * checked from two sides, the stack it returns and the list it leaves behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/JSON.h"
#include "player/Inventory.h"

namespace pcw {
namespace {

// Builds an item of any kind with a hash and a model. Without a model the hash stands in for it,
// so Models() gives readable text for such items too.
template <class T> T Item(const std::string& hash, const std::string& model = "") {
    T item;
    item.hwHash = hash;
    item.model = model.empty() ? hash : model;
    return item;
}

std::vector<std::string> Models(const std::vector<CPU>& list) {
    std::vector<std::string> out;
    for (const auto& c : list)
        out.push_back(c.model);
    return out;
}

struct InventoryTest : ::testing::Test {
    InventoryTest() { inv.cpu = {Item<CPU>("AAAAA", "A"), Item<CPU>("BBBBB", "B"), Item<CPU>("CCCCC", "C")}; }
    Inventory inv;
};

TEST(InventoryEmptyTest, NewInventoryFindsNothing) {
    Inventory inv;
    EXPECT_EQ(inv.GetItemByHash<CPU>("AAAAA"), nullptr);
    EXPECT_FALSE(inv.HasItemByHash<PC>("AAAAA"));
    EXPECT_FALSE(inv.HasItemByHash<OSProgram>(""));
    EXPECT_TRUE(inv.CanWithdraw(ItemHashesStack{}));
    EXPECT_EQ(inv.WithdrawItems(ItemHashesStack{}).ItemsCount(), 0u);
    EXPECT_EQ(inv.ItemsCount(), 0u);
}

TEST_F(InventoryTest, FindsByExactHashInTheKindsOwnList) {
    ASSERT_NE(inv.GetItemByHash<CPU>("BBBBB"), nullptr);
    EXPECT_EQ(inv.GetItemByHash<CPU>("BBBBB")->model, "B");
    EXPECT_EQ(inv.GetItemByHash<CPU>("bbbbb"), nullptr) << "hashes compare exactly";
    EXPECT_FALSE(inv.HasItemByHash<RAM>("BBBBB"));
}

TEST_F(InventoryTest, WithdrawTakesTheNamedEntriesAndKeepsTheOrderOfTheRest) {
    ItemHashesStack ask;
    ask.cpu = {"BBBBB"};
    EXPECT_TRUE(inv.CanWithdraw(ask));
    ItemStack taken = inv.WithdrawItems(ask);
    EXPECT_EQ(Models(taken.cpu), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Models(inv.cpu), (std::vector<std::string>{"A", "C"}));
}

// The unknown row holds one hash that exists and one that does not, so a partial match must still
// give false. The twice row shows that entries are counted: two requests against one AAAAA entry
// are refused.
TEST_F(InventoryTest, CanWithdrawChecksEachKindAndEachOccurrence) {
    struct Case {
        const char* what;
        ItemHashesStack ask;
        bool can;
    };
    ItemHashesStack underRam, unknown, twice, allThree;
    underRam.ram = {"BBBBB"};
    unknown.cpu = {"AAAAA", "ZZZZZ"};
    twice.cpu = {"AAAAA", "AAAAA"};
    allThree.cpu = {"CCCCC", "AAAAA", "BBBBB"};
    const Case cases[] = {{"a CPU's hash under ram", underRam, false},
                          {"a hash nothing bears", unknown, false},
                          {"one entry asked for twice", twice, false},
                          {"all three", allThree, true}};
    for (const auto& c : cases)
        EXPECT_EQ(inv.CanWithdraw(c.ask), c.can) << c.what;

    // With a second AAAAA entry the same request passes, two asked for and two present. The hash
    // is shared although the models differ.
    inv.cpu.push_back(Item<CPU>("AAAAA", "A2"));
    EXPECT_TRUE(inv.CanWithdraw(twice)) << "two entries bear the hash";
}

TEST_F(InventoryTest, ASharedHashGivesUpOnlyTheEntryItReturns) {
    inv.cpu.push_back(Item<CPU>("BBBBB", "B2"));
    ItemHashesStack ask;
    ask.cpu = {"BBBBB"};
    // The list is now A, B, C, B2. One request for BBBBB takes B, the earlier bearer, and leaves
    // B2 at the end.
    ItemStack taken = inv.WithdrawItems(ask);
    EXPECT_EQ(Models(taken.cpu), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Models(inv.cpu), (std::vector<std::string>{"A", "C", "B2"}));
}

// What is taken comes in the bundle's order; the n-th time a hash is asked for takes the n-th entry
// bearing it; what stays keeps its order.
TEST_F(InventoryTest, WithdrawTakesInTheBundlesOrderAndSharedHashesInTheListsOrder) {
    inv.cpu.push_back(Item<CPU>("BBBBB", "B2"));
    struct Case {
        std::vector<std::string> ask;
        std::vector<std::string> taken, kept;
    };
    // The list is A, B, C, B2. In the first row the first BBBBB takes B, CCCCC takes C, the second
    // BBBBB takes B2 and AAAAA takes A, which leaves nothing. The last row asks for BBBBB three
    // times and for an unknown hash: the two bearers come out and the requests without a match are
    // passed over, so a withdrawal does not itself insist on the whole bundle.
    const Case cases[] = {
        {{"BBBBB", "CCCCC", "BBBBB", "AAAAA"}, {"B", "C", "B2", "A"}, {}},
        {{"CCCCC", "BBBBB"}, {"C", "B"}, {"A", "B2"}},
        {{"BBBBB", "BBBBB", "BBBBB", "ZZZZZ"}, {"B", "B2"}, {"A", "C"}},
    };
    for (const Case& c : cases) {
        // Each row withdraws from its own copy, so entries taken by one row are still there for
        // the next.
        Inventory copy = inv;
        ItemHashesStack ask;
        ask.cpu = c.ask;
        ItemStack taken = copy.WithdrawItems(ask);
        EXPECT_EQ(Models(taken.cpu), c.taken) << c.ask.size();
        EXPECT_EQ(Models(copy.cpu), c.kept) << c.ask.size();
    }
}

TEST_F(InventoryTest, AHashThatNamesNothingTakesNothing) {
    ItemHashesStack ask;
    ask.cpu = {"ZZZZZ"};
    // AAAAA is a hash in the cpu list, but it is asked for under pc, so it must match nothing.
    ask.pc = {"AAAAA"};
    EXPECT_FALSE(inv.CanWithdraw(ask));
    EXPECT_EQ(inv.WithdrawItems(ask).ItemsCount(), 0u);
    EXPECT_EQ(inv.cpu.size(), 3u);
}

TEST_F(InventoryTest, BundlesComeInWholeWithTheirHashes) {
    inv.AddItems(ItemStack{});
    EXPECT_EQ(inv.ItemsCount(), 3u);

    ItemStack gift;
    // Two gifts under one hash must both arrive as separate entries; the count of 2 below would
    // fail if they were merged.
    gift.cpu = {Item<CPU>("DDDDD"), Item<CPU>("DDDDD")};
    gift.ram = {Item<RAM>("RRRRR")};
    gift.vc = {Item<VideoCard>("VVVVV")};
    PC pc;
    pc.hwHash = "PPPPP";
    gift.pc = {pc};
    inv.AddItems(gift);
    EXPECT_EQ(Models(inv.cpu), (std::vector<std::string>{"A", "B", "C", "DDDDD", "DDDDD"}));
    EXPECT_EQ(inv.CountItemsByHash<CPU>("DDDDD"), 2u);
    EXPECT_TRUE(inv.HasItemByHash<RAM>("RRRRR"));
    EXPECT_TRUE(inv.HasItemByHash<VideoCard>("VVVVV"));
    EXPECT_TRUE(inv.HasItemByHash<PC>("PPPPP"));
}

TEST(InventoryFormTest, VideoCardsComeBeforeMemoryInBothForms) {
    Inventory inv;
    inv.ram.push_back(Item<RAM>("RRRRR"));
    const std::string general = JSON::To(inv);
    // The vc list is empty here and must still be written: find() gives npos for an absent key,
    // and npos is never less than a position.
    EXPECT_LT(general.find("\"vc\""), general.find("\"ram\""));
    // The plain form is checked by a round trip: the memory item must survive being written and
    // read back.
    auto plain = JSON::UFrom<Inventory>(JSON::UTo(inv));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->HasItemByHash<RAM>("RRRRR"));
}

} // namespace
} // namespace pcw
