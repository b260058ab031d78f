/*
 * Drives the online shop through its real screens: the main menu button opens the panel, a
 * category fills the list, and a row opens an item card that sells the item or leads to its prize
 * game. The fixture replaces the catalogue with a few entries of chosen rarities, because rarity
 * decides both whether an entry is listed and which card it gets. Steps are followed by a short
 * Advance or a frame, so that lists, cards and closing panels have time to settle before they are
 * looked at. Purchases are checked in the balance, the inventory and the saved record together.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/HardWareDB.h"
#include "core/JSON.h"
#include "engine/ui/Graphic.h"
#include "items_ui/HWContextMenuController.h"
#include "items_ui/HWFilterValues.h"
#include "items_ui/HWFiltersController.h"
#include "room/RoomMenus.h"
#include "shops/OnlineShopController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

using pc_samples::Board;
using pc_samples::Disk;
using pc_samples::Flash;

// Works on its own copy of the sample. The hash is cleared because a catalogue entry stands for a
// model, and a bought copy is expected to get a hash of its own.
template <class T> T Rare(T item, const std::string& model, Rarity rarity) {
    item.model = model;
    item.rarity = rarity;
    item.hwHash.clear();
    return item;
}

struct OnlineShopTest : room_test::RoomFixture {
    // The catalogue and the balance are in place before the room opens. The Santa entries H2, S1,
    // B1 and Paint are spread over different kinds on purpose: the disk and the board are left out
    // of the list, while the SSD and the program stay in it.
    OnlineShopTest() {
        HDD disk = Rare(Disk(), "H1", Rarity::Normal);
        disk.factoryPrice = 99.99f;
        disk.wear = 40; // a bought copy comes new all the same
        HardWareDB::HDDs() = {disk, Rare(Disk(), "H2", Rarity::Santa), Rare(Disk(), "H3", Rarity::Rare)};
        HardWareDB::SSDs() = {Rare(Flash(), "S1", Rarity::Santa), Rare(Flash(), "S2", Rarity::UnReal)};
        HardWareDB::motherBoards() = {
            Rare(Board(), "B1", Rarity::Santa), Rare(Board(), "B2", Rarity::Innovation),
            Rare(Board(), "B3", Rarity::Exclusive), Rare(Board(), "B4", Rarity::Ancient)};
        HardWareDB::OSPrograms() = {OSProgram(30, 0, Rarity::Santa, "Paint", "1", LicenseDuration{}),
                                    OSProgram(30, 0, Rarity::Innovation, "Chess", "2", LicenseDuration{})};
        user().currency->USD(1000);
        OpenRoom();
    }

    // Gives null when the panel did not appear, so a test that goes on to use the controller
    // depends on the tap having worked.
    OnlineShopController* Open() {
        EXPECT_TRUE(h.Tap("Canvas/MainMenu/OnlineShopButton"));
        h.Advance(0.5);
        engine::GameObject* panel = h.Find(kPanel);
        return panel ? panel->GetComponent<OnlineShopController>() : nullptr;
    }
    // A failed ASSERT in a helper returns from the helper only, not from the test that called it,
    // so the test goes on with whatever list was there before.
    void Choose(const std::string& button) {
        ASSERT_TRUE(h.Tap(kPanel + "/Window/Categories/" + button));
        h.Advance(0.1);
    }
    // Reads the rows in the order they are laid out. A missing content object also gives an empty
    // result, so emptiness alone does not prove that the panel is open.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        if (engine::GameObject* content = h.Find(kContent))
            for (const auto& row : content->children())
                out.push_back(row->Find("ShortName")->GetComponent<engine::Text>()->text);
        return out;
    }
    // The row index must exist in the list now shown. TapObject reports a failure as text, and an
    // empty text means the tap went through.
    void TapRow(int i) {
        engine::GameObject* content = h.Find(kContent);
        ASSERT_TRUE(content);
        const std::string error = h.driver().TapObject(content->Child(i));
        ASSERT_TRUE(error.empty()) << error;
        h.Frames(1);
    }
    // A set drops duplicates, so its size equals the number of items only when no two hashes are
    // alike.
    std::set<std::string> Hashes(const std::vector<HDD>& items) {
        std::set<std::string> out;
        for (const HDD& d : items)
            out.insert(d.hwHash);
        return out;
    }

    // A control of the card opened last.
    static std::string Card(const std::string& control) {
        return std::string("Canvas/") + HWContextMenuController::kRootName + "/" +
               HWContextMenuController::kPanel + "/" + control;
    }

    // Members are initialised in the order they are declared, so kPanel must stay above kContent,
    // which is built from it.
    const std::string kPanel = std::string("Canvas/") + OnlineShopController::kTemplate;
    const std::string kContent = kPanel + "/Window/Screen/Viewport/Content";
};

TEST_F(OnlineShopTest, EachCategoryListsItsCatalogueInOrderAndEachRowOpensTheCardOfItsRarity) {
    OnlineShopController* shop = Open();
    ASSERT_TRUE(shop);
    EXPECT_TRUE(OnlineShopController::opened());
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    // The modes run parallel to the rows, so entry i of one belongs to entry i of the other. For
    // example, S1 is third in DRIVES and its Santa rarity opens the Santa card, while the
    // Innovation and Exclusive boards open the wheel card.
    struct Case {
        const char* button;
        std::vector<std::string> rows;
        std::vector<HWContextMenuMode> modes;
    } cases[] = {
        // Every hard disk before every SSD; Santa disks dropped, Santa SSDs listed.
        {"DRIVES",
         {"Spinmax H1", "Spinmax H3", "Flashly S1", "Flashly S2"},
         {HWContextMenuMode::Purchase, HWContextMenuMode::Purchase, HWContextMenuMode::Santa,
          HWContextMenuMode::Purchase}},
        {"MOTHERBOARD",
         {Board().manufacturer + " B2", Board().manufacturer + " B3", Board().manufacturer + " B4"},
         {HWContextMenuMode::GetInWheel, HWContextMenuMode::GetInWheel, HWContextMenuMode::Purchase}},
        // A Santa program is sold like any program.
        {"OS", {"Paint 1", "Chess 2"}, {HWContextMenuMode::Purchase, HWContextMenuMode::GetInWheel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Choose(c.button);
        ASSERT_EQ(Rows().size(), c.rows.size());
        EXPECT_EQ(Rows(), c.rows);
        for (size_t i = 0; i < c.modes.size(); ++i) {
            TapRow(static_cast<int>(i));
            EXPECT_EQ(shop->lastCardMode, static_cast<int>(c.modes[i])) << i;
            h.Advance(0.5);
            EXPECT_TRUE(h.Find(std::string("Canvas/") + HWContextMenuController::kRootName)) << i;
            ASSERT_TRUE(h.Key("escape")); // the card closes, the shop stays
            h.Advance(0.5);
            // Ray casts stay off after the card closes, because the shop panel beneath it is still
            // open and the room must not react to taps.
            EXPECT_FALSE(RayCastController::RayCastsEnabled());
        }
        EXPECT_FALSE(h.IsShown(kPanel + "/Window/Screen/NoItemPanel"));
    }
    EXPECT_EQ(shop->activeCategory, HWCategory::OS);
}

TEST_F(OnlineShopTest, APrizeCardLeadsToItsGameAndClosesTheShopOnceTheGameIsThere) {
    OnlineShopController* shop = Open();
    Choose("MOTHERBOARD");
    TapRow(0); // Innovation, and no wheel in this build: the card only shows the item
    h.Advance(0.5);
    EXPECT_EQ(shop->lastCardMode, static_cast<int>(HWContextMenuMode::GetInWheel));
    EXPECT_TRUE(h.Find(std::string("Canvas/") + HWContextMenuController::kRootName));
    EXPECT_FALSE(h.IsShown(Card("WheelButton")));
    ASSERT_TRUE(h.Key("escape"));
    h.Advance(0.5);
    ASSERT_FALSE(h.Find(std::string("Canvas/") + HWContextMenuController::kRootName));

    int wheels = 0;
    // The entry is added between two cards: the card opened before it had no wheel button, and the
    // next one does. The callback counts through a reference, so it shows that the game was
    // started exactly once.
    RoomMenus::Current().AddMainMenuEntry(
        {OnlineShopController::kWheelEntry, "Wheel", "", 40, [&wheels] { ++wheels; }});
    TapRow(1); // Exclusive
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap(Card("WheelButton")));
    h.Frames(1);
    EXPECT_EQ(wheels, 1);
    EXPECT_FALSE(OnlineShopController::opened());
    // The shop already counts as closed one frame after the tap, but its panel is looked for only
    // after half a second, which leaves time for it to go.
    h.Advance(0.5);
    EXPECT_FALSE(h.Find(kPanel));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    EXPECT_DOUBLE_EQ(user().currency->USD(), 1000);
}

TEST_F(OnlineShopTest, ABuyAddsFreshCopiesForTheQuantityTimesTheWholeDollarPrice) {
    Open();
    Choose("DRIVES");
    TapRow(0);
    h.Advance(0.5);
    // The quantity starts at one, so two taps on Plus make three pieces.
    ASSERT_TRUE(h.Tap(Card("Quantity/Plus")));
    ASSERT_TRUE(h.Tap(Card("Quantity/Plus")));
    ASSERT_TRUE(h.Tap(Card("BuyButton")));
    const std::vector<HDD>& bought = user().inventory->hdd;
    ASSERT_EQ(bought.size(), 3u);
    EXPECT_EQ(Hashes(bought).size(), 3u);
    for (const HDD& d : bought) {
        EXPECT_EQ(d.hwHash.size(), 5u);
        EXPECT_EQ(d.wear, 100.0f);
        EXPECT_EQ(d.model, "H1");
    }
    // 99.99 costs 0.97 x 99 = 96.03.
    EXPECT_NEAR(user().currency->USD(), 1000 - 3 * 96.03, 1e-6);
    // The stored text equals the user as it is now, so the save came after both the payment and
    // the new items; an earlier one would lack part of the purchase.
    EXPECT_EQ(saved(), JSON::To(user()));
    h.Frames(1);
    EXPECT_TRUE(h.Find("Canvas/SuccessPurchaseNotification"));
}

TEST_F(OnlineShopTest, TooFewDollarsOrAnEntryGoneFromTheCatalogueChangesAndSavesNothing) {
    OnlineShopController* shop = Open();
    Choose("DRIVES");
    TapRow(0);
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap(Card("Quantity/Plus"))); // two pieces; the card stays open for each try
    struct Case {
        const char* name;
        // Two pieces cost 2 x 96.03 = 192.06, so the first case has 192.05 and must be refused.
        double dollars;
        bool inCatalogue;
        const char* toast; // null: none
    } cases[] = {
        {"one cent short", 2 * 96.03 - 0.01, true, "Canvas/NoMoneyNotification"},
        {"the entry went", 1000, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user().currency->USD(c.dollars);
        // A full copy is kept because the second case erases the first disk, H1, whose card is
        // open. It is put back at the end of the pass so that the later purchase finds it.
        const std::vector<HDD> catalogue = HardWareDB::HDDs();
        if (!c.inCatalogue) HardWareDB::HDDs().erase(HardWareDB::HDDs().begin());
        // A marker is stored in place of the user record. Any save during the attempt would
        // overwrite it, even one that wrote an unchanged user.
        store().SetString("User", "before");
        const std::string record = JSON::To(user());
        // Runs the card's buy action directly, without the button, so the same open card serves
        // several attempts.
        shop->lastCardAction();
        h.Frames(1);
        EXPECT_EQ(JSON::To(user()), record);
        EXPECT_EQ(saved(), "before");
        EXPECT_FALSE(h.Find("Canvas/SuccessPurchaseNotification"));
        if (c.toast) {
            EXPECT_TRUE(h.Find(c.toast));
        }
        HardWareDB::HDDs() = catalogue;
        h.Advance(3); // the toast goes
    }
    EXPECT_EQ(h.log().Count("no longer in the catalogue"), 1u);

    // Exactly the balance: paid, and nothing is left.
    user().currency->USD(2 * 96.03);
    shop->lastCardAction();
    // An exact comparison works here because the balance was set from the same product, 2 x 96.03,
    // that the purchase takes away.
    EXPECT_EQ(user().currency->USD(), 0);
    EXPECT_EQ(user().inventory->hdd.size(), 2u);
}

TEST_F(OnlineShopTest, AnEmptyListNamesTheCategoryAndChoosingAgainDropsTheFilter) {
    OnlineShopController* shop = Open();
    Choose("DRIVES");
    // The filters panel's choice, as it would hand it back: a maker nobody has.
    shop->activeFilters = HWFilter({HWFilterElement(std::string(HWFilter::MANUFACTURER), "Nobody")});
    // The list is rebuilt by a routine, so the filter takes effect here without a category tap,
    // which would clear it. The rows are read only after the routine has had time to run.
    shop->StartRoutine(shop->GenerateHWList(shop->activeCategory));
    h.Advance(0.1);
    EXPECT_TRUE(Rows().empty());
    const std::string none = kPanel + "/Window/Screen/NoItemPanel/";
    EXPECT_EQ(h.TextOf(none + "MainText"), "DRIVES IS NOT IN THE SHOP");
    EXPECT_EQ(h.TextOf(none + "Text"),
              "So far there is no DRIVES in the store. Wait for it to appear or look in the WORLD SHOP");

    Choose("DRIVES");
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_FALSE(h.IsShown(none + "MainText"));

    // The filters panel: one maker chosen and applied lists that maker's drives only.
    ASSERT_TRUE(h.Tap(kPanel + "/Window/FiltersButton"));
    h.Advance(0.5);
    engine::GameObject* panel = h.Find(std::string("Canvas/") + HWFiltersController::kTemplate);
    ASSERT_TRUE(panel);
    const HWFilterKeyTable* keys = HWFilterValues::KeysOf(HWCategory::DRIVES);
    ASSERT_TRUE(keys);
    const std::string maker(HWFilter::MANUFACTURER);
    // Stays -1 when the maker is not among the filter's values, and the check below then stops the
    // test. Option 0 is ALL, so the value at index i is option i + 1.
    int flashly = -1;
    for (const auto& [key, values] : *keys)
        if (key == maker)
            for (size_t i = 0; i < values.size(); ++i)
                if (values[i] == "Flashly") flashly = static_cast<int>(i) + 1; // after ALL
    ASSERT_GT(flashly, 0);
    auto* filters = panel->GetComponent<HWFiltersController>();
    filters->SelectOption(maker, flashly);
    filters->Apply();
    h.Advance(0.5);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Flashly S1", "Flashly S2"}));
    // Thermal grease has no filters: its button goes.
    Choose("TG");
    EXPECT_FALSE(h.IsShown(kPanel + "/Window/FiltersButton"));

    ASSERT_TRUE(h.Tap(kPanel + "/Window/CloseButton"));
    // The shop counts as closed right after the tap, while the panel and the ray casts are checked
    // once the closing time has passed.
    EXPECT_FALSE(OnlineShopController::opened());
    h.Advance(0.5);
    EXPECT_FALSE(h.Find(kPanel));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

} // namespace
} // namespace pcw
