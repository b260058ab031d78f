// The own shop: its rules as functions, and the screen as a player uses it (scene 8 over a room
// fixture with scripted ads and the buyer made with the room on the fixed clock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/JSON.h"
#include "economy/OwnShopCommands.h"
#include "economy/OwnShopController.h"
#include "economy/OwnShopFreeUpgrade.h"
#include "economy/OwnShopProcessController.h"
#include "economy/ProductBoxController.h"
#include "engine/ui/InputField.h"
#include "shell/LanguageTranslator.h"
#include "shell/LanguagesController.h"
#include "shell/NumberText.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

// One table drives the rules, and each row is traced by its typed text. A complete pair of angle
// brackets goes with everything between them, so "a < b > c" loses "< b >" and keeps the blanks on
// both sides, while the lone bracket in "2 < 3" goes by itself. Blanks inside the name are not
// merged, which is why both results hold two. Control characters vanish without leaving a blank,
// so a tab joins its neighbours. In the last cut, 23 letters and one blank fill the 24 places, and
// the trim then takes the blank.
TEST(OwnShopRules, TheNameIsCleanedTrimmedAndCutAtTwentyFourCharacters) {
    struct Case {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"  Ann's PCs  ", "Ann's PCs"},
        {"<b>Ann</b>'s <color=#ff0000>PCs</color>", "Ann's PCs"},
        {"<u>Ann</u> <script>x</script>PCs", "Ann xPCs"},
        {"a < b > c", "a  c"},
        {"2 < 3", "2  3"},
        {"Tab\tNew\nline\x01\x7F", "TabNewline"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWX"},
        // Characters, not bytes: 24 two-byte letters are kept whole.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9X",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        // A cut that ends in a blank leaves none behind.
        {"ABCDEFGHIJKLMNOPQRSTUVW  XYZ", "ABCDEFGHIJKLMNOPQRSTUVW"},
        {" \t ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(own_shop::CleanShopName(c.typed), c.kept);
    }
    // Only the ASCII letters change: the two-byte letter at the end keeps its bytes, so a name
    // stays valid UTF-8 on the sign.
    EXPECT_EQ(own_shop::UpperName("Ann's pc \xC3\xA9"), "ANN'S PC \xC3\xA9");
}

// The price is 250 times the current level, so leaving level 5 costs 5 * 250 = 1250 and leaving
// level 6 costs 1500.
TEST(OwnShopRules, TheUpgradeCostsTwoHundredFiftyPerLevelAndLogosAreBoundsChecked) {
    EXPECT_EQ(own_shop::UpgradePrice(1), 250);
    EXPECT_EQ(own_shop::UpgradePrice(5), 1250);
    EXPECT_EQ(own_shop::UpgradePrice(6), 1500);
    // 2000000000 * 250 is far beyond a 32-bit int, so the result stops at the largest int instead
    // of turning negative.
    EXPECT_EQ(own_shop::UpgradePrice(2000000000), 2147483647) << "a stored level never wraps the price";
    // The second argument is the number of logos. With 8 of them the valid indexes are 0 to 7, so
    // 8 is already one too far and falls back to 0, as a negative index does.
    EXPECT_EQ(own_shop::LogoIndex(4, 8), 4);
    EXPECT_EQ(own_shop::LogoIndex(8, 8), 0);
    EXPECT_EQ(own_shop::LogoIndex(-3, 8), 0);
}

// The shared start of the screen tests: 100 dollars, two PCs in a room for four, and a shop not
// yet bought. The constructor stops in the room. A test first changes the record, for instance
// with OpenShop, and then calls Open, so that the screen builds itself from that record.
struct OwnShopScreen : room_test::RoomFixture {
    OwnShopScreen() {
        CreateLanguagesController(); // the popups' texts
        h.Frames(1);
        user().currency->USD(100);
        // SamplePC turns the tag into the hash that the tests compare, so "A" becomes "PC-A".
        user().inventory->pc = {SamplePC("A"), SamplePC("B")};
        // Two places stay free, so a PC taken back from the shop fits unless a test lowers the
        // capacity.
        user().property->maxCapacityPC = 4;
        OpenRoom(); // the buyer comes with the room
    }
    OwnShop& shop() { return *user().ownShop; }
    // Writes the record of a shop that is bought, has no ads left and is set up, which makes the
    // screen start on MainPanel. The same status with false at the end starts it on SetupPanel.
    void OpenShop(int level = 1) {
        shop().status = {true, 0, true};
        shop().parameters.name = "Ann's shop";
        shop().parameters.shopLevel = level;
    }
    void Open() { OpenScene(OwnShopController::kBuildIndex); }
    // Gives null when the shop scene is not loaded, which the back key test relies on.
    OwnShopController* Screen() {
        engine::GameObject* o = h.Find("Own Shop Controller");
        return o ? o->GetComponent<OwnShopController>() : nullptr;
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> out;
        for (const PCLot& lot : shop().pcLots)
            out.push_back(lot.obj.hwHash);
        return out;
    }
    // Counts the direct children of LotsPanel by name, since a path lookup would not tell one
    // entry from five. The panel has to exist, as the result of Find is used unchecked.
    int Entries(const std::string& name) {
        int n = 0;
        for (const auto& child : h.Find("Canvas/MainPanel/LotsPanel")->children())
            n += child->name == name;
        return n;
    }
    std::string PopupText() { return h.TextOf("Canvas/PopupDialog/Window/Text"); }
    // Counts the dialogs under the canvas, so a second popup stacked on the first shows up. Tests
    // that expect another popup destroy the old one first, or both the count and the text could
    // come from the earlier one.
    int Popups() {
        int n = 0;
        for (const auto& child : h.Find("Canvas")->children())
            n += child->name == "PopupDialog";
        return n;
    }
    // Returns the view's own name or an empty string, so a failed comparison prints which panel
    // was expected.
    std::string Shown(const std::string& view) { return h.IsShown("Canvas/" + view) ? view : ""; }
    // Lists the first PC of the room at the price, as the player does it.
    void ListFirst(const std::string& price) {
        // A failed ASSERT here leaves this helper but not the test that called it. Callers
        // therefore wrap it in ASSERT_NO_FATAL_FAILURE, or they would go on without a listing.
        ASSERT_TRUE(h.Tap("Canvas/MainPanel/SellButton"));
        h.Advance(0.5);
        ASSERT_TRUE(h.Tap("Canvas/PCSelectPanel/Window/List/Viewport/Content/PCSelectEntry"));
        h.Advance(0.5);
        ASSERT_TRUE(h.Type("Canvas/PCSellPanel/Window/PriceInputField", price));
        ASSERT_TRUE(h.Tap("Canvas/PCSellPanel/Window/SellButton"));
        h.Advance(0.5);
    }
};

// The counter goes 4, still 4 after the canceled ad, then 3, 2, 1 with completed ones. The shop
// becomes bought with the ad that brings it to 0, not before.
TEST_F(OwnShopScreen, TheFourthAdUnlocksACanceledOneCountsNothingAndTheSetupFollows) {
    Open();
    EXPECT_EQ(Shown("PromotionPanel"), "PromotionPanel");
    EXPECT_EQ(h.TextOf("Canvas/PromotionPanel/AdsLeft"), "4");
    EXPECT_EQ(h.TextOf("Canvas/ShopSign/ShopName"), "CORVASH");
    EXPECT_TRUE(h.IsShown("Canvas/ShopSign/ShopLogos/4"));
    EXPECT_FALSE(h.IsShown("Canvas/ShopSign/ShopLogos/0"));

    ads.showOutcome = platform::ScriptedAds::ShowOutcome::Canceled;
    ASSERT_TRUE(h.Tap("Canvas/PromotionPanel/FreeButton"));
    h.Advance(1);
    EXPECT_EQ(shop().status.adsLeft, 4);
    ads.showOutcome = platform::ScriptedAds::ShowOutcome::Completed;
    for (int left = 3; left >= 1; --left) {
        ASSERT_TRUE(h.Tap("Canvas/PromotionPanel/FreeButton"));
        h.Advance(1);
        EXPECT_EQ(h.TextOf("Canvas/PromotionPanel/AdsLeft"), std::to_string(left));
    }
    EXPECT_FALSE(shop().status.bought);
    ASSERT_TRUE(h.Tap("Canvas/PromotionPanel/FreeButton"));
    h.Advance(1);
    EXPECT_TRUE(shop().status.bought);
    EXPECT_EQ(shop().status.adsLeft, 0);
    EXPECT_EQ(Shown("SetupPanel"), "SetupPanel");
    // The saved record has to equal the one in memory, so the unlock survives a restart without
    // any further action of the player.
    EXPECT_EQ(saved(), JSON::To(user()));
    // The setup offers the nickname on the sign.
    EXPECT_EQ(h.TextOf("Canvas/ShopSign/ShopName"), "ANN");
}

TEST_F(OwnShopScreen, ThePriceUnlocksOnceAndTooFewDollarsSayWhy) {
    Open();
    OwnShopController* screen = Screen();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(h.Tap("Canvas/PromotionPanel/BuyButton"));
    h.Frames(2);
    EXPECT_EQ(PopupText(), "You have no money");
    EXPECT_EQ(Popups(), 1);
    EXPECT_FALSE(shop().status.bought);
    EXPECT_DOUBLE_EQ(user().currency->USD(), 100);

    engine::DestroyImmediate(h.Find("Canvas/PopupDialog"));
    // Twice the cost plus 5 would pay for two purchases. One purchase leaves the cost plus 5,
    // while a second charge would leave 5, so the balance below tells the two apart.
    user().currency->USD(screen->shopCost * 2 + 5);
    // A double tap: both land before the view changes; the shop is paid for once.
    screen->BuyShop();
    screen->BuyShop();
    h.Frames(2);
    EXPECT_TRUE(shop().status.bought);
    EXPECT_DOUBLE_EQ(user().currency->USD(), screen->shopCost + 5);
    EXPECT_EQ(Shown("SetupPanel"), "SetupPanel");
}

// Follows a draft from the input to the record. The tags and the tab are stripped while typing,
// and capitals belong to the display alone: the record keeps "Ann's corner" where the sign and the
// main panel show "ANN'S CORNER".
TEST_F(OwnShopScreen, TheSignFollowsTheTypingAndTheStartKeepsTheCleanedNameAndTheLogo) {
    // Bought but not set up, so the screen opens directly on the setup.
    shop().status = {true, 0, false};
    Open();
    ASSERT_EQ(Shown("SetupPanel"), "SetupPanel");
    ASSERT_TRUE(h.Type("Canvas/SetupPanel/ShopNameInputField", "<b>Ann</b>'s corner\t"));
    h.Frames(1);
    EXPECT_EQ(h.TextOf("Canvas/ShopSign/ShopName"), "ANN'S CORNER");
    ASSERT_TRUE(h.Tap("Canvas/SetupPanel/LogosGrid/2"));
    h.Frames(1);
    EXPECT_TRUE(h.IsShown("Canvas/ShopSign/ShopLogos/2"));
    EXPECT_FALSE(h.IsShown("Canvas/ShopSign/ShopLogos/4"));
    EXPECT_FALSE(h.Tap("Canvas/SetupPanel/LogosGrid/2")) << "the chosen logo stops reacting";
    EXPECT_EQ(shop().parameters.name, "Corvash") << "the draft is the screen's until the start";

    ASSERT_TRUE(h.Tap("Canvas/SetupPanel/StartButton"));
    h.Frames(1);
    EXPECT_TRUE(shop().status.setuped);
    EXPECT_EQ(shop().parameters.name, "Ann's corner");
    EXPECT_EQ(shop().parameters.logoId, 2);
    EXPECT_EQ(saved(), JSON::To(user()));
    EXPECT_EQ(Shown("MainPanel"), "MainPanel");
    EXPECT_EQ(h.TextOf("Canvas/MainPanel/UIShopName"), "ANN'S CORNER");
}

TEST_F(OwnShopScreen, AStoredLogoOutsideTheLogosShowsTheFirst) {
    OpenShop();
    shop().parameters.logoId = 99;
    Open();
    EXPECT_TRUE(h.IsShown("Canvas/ShopSign/ShopLogos/0"));
    EXPECT_EQ(Shown("MainPanel"), "MainPanel");
}

// Add entries fill the places that listings leave free: 5 and 0 at the start, 4 and 1 after the
// first listing, 0 and 5 when full.
TEST_F(OwnShopScreen, AListedPCLeavesTheRoomForABoxAndTheEntriesFollowTheLimit) {
    OpenShop();
    Open();
    EXPECT_EQ(Entries("OwnShopAddEntry"), 5);
    ASSERT_NO_FATAL_FAILURE(ListFirst("123456"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"PC-A"}));
    EXPECT_FLOAT_EQ(shop().pcLots[0].price, 123456);
    ASSERT_EQ(user().inventory->pc.size(), 1u);
    EXPECT_EQ(user().inventory->pc[0].hwHash, "PC-B");
    EXPECT_EQ(saved(), JSON::To(user()));
    EXPECT_EQ(Entries("OwnShopLotEntry"), 1);
    EXPECT_EQ(Entries("OwnShopAddEntry"), 4);
    // The boxes follow the order of the listings: the first listing stands in ProductBox0 and the
    // next box stays empty.
    EXPECT_EQ(h.Find("ProductBox0")->childCount(), 1) << "the PC's model";
    EXPECT_EQ(h.Find("ProductBox1")->childCount(), 0);

    // A full shop: no add entry, no sell button.
    for (const char* tag : {"C", "D", "E", "F"})
        shop().pcLots.push_back({SamplePC(tag), 1000000});
    // The four listings above went straight into the record, so the screen has to be rebuilt
    // before its entries can be counted.
    Screen()->GenerateMainUI();
    EXPECT_EQ(Entries("OwnShopLotEntry"), 5);
    EXPECT_EQ(Entries("OwnShopAddEntry"), 0);
    EXPECT_FALSE(h.IsShown("Canvas/MainPanel/SellButton"));
}

TEST_F(OwnShopScreen, ACustomersPCAndAMiningOneStayInTheRoom) {
    OpenShop();
    Open();
    struct Case {
        bool customers, mining;
        const char* popup;
    } cases[] = {
        {true, false, "You cannot sell a customer's PC."},
        {false, true, "Stop mining on this PC first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        // The reference stays good through the loop body because a refused listing leaves the
        // inventory as it is. Both fields are set on every pass, so the second case does not
        // inherit the customer's source from the first.
        PC& pc = user().inventory->pc[0];
        pc.source = c.customers ? HWSourceType::GivenByTask : HWSourceType::Created;
        pc.miningInfo.active = c.mining;
        // Past the picker (which refuses them too), straight to the listing with its price.
        Screen()->ListPC("PC-A", 10);
        h.Frames(1);
        EXPECT_EQ(PopupText(), c.popup);
        EXPECT_TRUE(Listed().empty());
        EXPECT_EQ(user().inventory->pc.size(), 2u);
        engine::DestroyImmediate(h.Find("Canvas/PopupDialog"));
    }
}

// The sell dialog is reached by two ways: the box in the scene for the new price, the entry in the
// panel for the take back.
TEST_F(OwnShopScreen, ABoxTapRepricesAndTheTakeBackReturnsThePC) {
    OpenShop();
    user().inventory->pc = {SamplePC("A")};
    shop().pcLots = {{SamplePC("L"), 1000000}};
    Open();
    auto* box = h.Find("ProductBox0")->GetComponent<ProductBoxController>();
    ASSERT_TRUE(box && box->HasAction());
    box->OnPointerDown({});
    box->OnPointerUp({});
    h.Advance(0.5);
    const std::string field = "Canvas/PCSellPanel/Window/PriceInputField";
    // Emptied first, so that the resulting price depends on the typed digits alone.
    h.Find(field)->GetComponent<engine::InputField>()->SetText("");
    ASSERT_TRUE(h.Type(field, "999999"));
    ASSERT_TRUE(h.Tap("Canvas/PCSellPanel/Window/EditButton"));
    h.Advance(0.5);
    EXPECT_FLOAT_EQ(shop().pcLots.at(0).price, 999999);

    ASSERT_TRUE(h.Tap("Canvas/MainPanel/LotsPanel/OwnShopLotEntry/Lot"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap("Canvas/PCSellPanel/Window/StopButton"));
    h.Advance(0.5);
    EXPECT_TRUE(Listed().empty());
    ASSERT_EQ(user().inventory->pc.size(), 2u);
    // The returned PC goes to the end of the inventory, behind the one that was there.
    EXPECT_EQ(user().inventory->pc[1].hwHash, "PC-L");
    EXPECT_EQ(h.Find("ProductBox0")->childCount(), 0);
    EXPECT_EQ(saved(), JSON::To(user()));
}

TEST_F(OwnShopScreen, AFullRoomKeepsTheListingWithThePopupOfWhereItWasAsked) {
    OpenShop();
    // As many places as PCs, so the room is full and a take back has to be refused with the
    // listing kept.
    user().property->maxCapacityPC = 2;
    shop().pcLots = {{SamplePC("L"), 1000000}};
    Open();
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/LotsPanel/OwnShopLotEntry/Lot"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap("Canvas/PCSellPanel/Window/StopButton"));
    h.Advance(0.5);
    EXPECT_EQ(PopupText(), "There is no more room for another PC.");
    EXPECT_EQ(Popups(), 1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"PC-L"}));
    EXPECT_EQ(user().inventory->pc.size(), 2u);

    // Without this, the old dialog would still be there and the count of 1 after the second
    // refusal would not hold.
    engine::DestroyImmediate(h.Find("Canvas/PopupDialog"));
    auto* box = h.Find("ProductBox0")->GetComponent<ProductBoxController>();
    box->OnPointerDown({});
    box->OnPointerUp({});
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap("Canvas/PCSellPanel/Window/StopButton"));
    h.Advance(0.5);
    EXPECT_EQ(PopupText(), "NO PLACE IN ROOM");
    EXPECT_EQ(Popups(), 1);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"PC-L"}));
}

// The dialog opens on a listing that is gone by the time its stop button is tapped. The take back
// must notice this, or the player would hold both the payment and the PC.
TEST_F(OwnShopScreen, ATakeBackOfAListingTheBuyerSoldMeanwhileGivesNothingBack) {
    OpenShop();
    Open();
    // A copy, taken before the listing moves the PC out of the inventory. At its own value and
    // shop level 1 the chance of a sale is 1.05, which is above 1.
    const PC first = user().inventory->pc[0];
    // At its own value the listing is a certain sale at the buyer's first look.
    ASSERT_NO_FATAL_FAILURE(ListFirst(FixedText(first.GetInstantlyPrice(), 2)));
    ASSERT_EQ(Listed(), (std::vector<std::string>{"PC-A"}));
    // Kept aside because the sale removes the listing, and the payment is checked against it
    // afterwards.
    const float price = shop().pcLots[0].price;
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/LotsPanel/OwnShopLotEntry/Lot"));
    h.Advance(0.5);
    ASSERT_TRUE(h.IsShown("Canvas/PCSellPanel"));

    // Part of the wait has already passed while listing, so a full first delay from here is sure
    // to reach the attempt.
    h.Advance(OwnShopProcessController::kFirstAttemptSeconds);
    ASSERT_TRUE(Listed().empty()) << "sold while its dialog was open";
    EXPECT_DOUBLE_EQ(user().currency->USD(), 100 + static_cast<double>(price));
    EXPECT_EQ(Entries("OwnShopLotEntry"), 0) << "the sale refreshed the screen";
    EXPECT_EQ(h.Find("ProductBox0")->childCount(), 0);

    ASSERT_TRUE(h.Tap("Canvas/PCSellPanel/Window/StopButton"));
    h.Advance(0.5);
    ASSERT_EQ(user().inventory->pc.size(), 1u) << "the money, not the PC as well";
    EXPECT_EQ(user().inventory->pc[0].hwHash, "PC-B");
    EXPECT_DOUBLE_EQ(user().currency->USD(), 100 + static_cast<double>(price));
    EXPECT_FLOAT_EQ(shop().parameters.totalEarnedMoney, price);
}

// The player's reputation pays and the shop's grows by the same amount: 3000 - 1250 = 1750 for the
// player and 1250 for the shop. After the second upgrade, 1750 - 1500 = 250 remain.
TEST_F(OwnShopScreen, TheUpgradeFromLevelFiveCostsTwelveFiftyAndLiftsTheLimitOnce) {
    OpenShop(5);
    user().stats->reputation = 3000;
    Open();
    EXPECT_EQ(h.TextOf("Canvas/MainPanel/UpgradeButton/UpgradePrice"), "1250");
    OwnShopController* screen = Screen();
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/UpgradeButton"));
    // A double tap: the second comes a frame later, while the button rests.
    h.Frames(1);
    // The 1750 left would cover the next price of 1500, so it is the rest of the button, not a
    // lack of reputation, that keeps the level at 6.
    screen->UpgradeShopButton();
    h.Frames(1);
    EXPECT_EQ(shop().parameters.shopLevel, 6);
    EXPECT_EQ(shop().parameters.lotsLimit, 10);
    EXPECT_EQ(shop().parameters.shopReputation, 1250);
    EXPECT_EQ(user().stats->reputation, 3000 - 1250);
    EXPECT_EQ(saved(), JSON::To(user()));
    EXPECT_EQ(h.TextOf("Canvas/MainPanel/UpgradeButton/UpgradePrice"), "1500");
    EXPECT_EQ(h.TextOf("Canvas/MainPanel/LevelUp/UIShopLevel"), "6");
    // Nothing is listed, so the number of add entries is the new limit itself.
    EXPECT_EQ(Entries("OwnShopAddEntry"), 10);
    EXPECT_TRUE(h.Find("Element5")) << "the sixth furnishing came with the level";

    // Slightly longer than the rest, so the button accepts the tap again.
    h.Advance(OwnShopController::kUpgradeRestSeconds + 0.1);
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/UpgradeButton"));
    h.Frames(1);
    EXPECT_EQ(shop().parameters.shopLevel, 7);
    EXPECT_EQ(user().stats->reputation, 3000 - 1250 - 1500);
}

// Level 2 asks 2 * 250 = 500 and the player has 100, so the tap opens the ad offer instead of
// upgrading. A canceled ad leaves the level and the offer in place for another try. A completed
// one raises the level and adds the 500 to the shop's reputation, while the player's 100 stay
// untouched.
TEST_F(OwnShopScreen, TooLittleReputationOffersTheAdUpgradeWhichPaysTheShopReputationToo) {
    OpenShop(2);
    user().stats->reputation = 100;
    Open();
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/UpgradeButton"));
    h.Advance(0.5);
    const std::string panel = std::string("Canvas/") + OwnShopFreeUpgradeController::kTemplate;
    ASSERT_TRUE(h.IsShown(panel));
    ads.showOutcome = platform::ScriptedAds::ShowOutcome::Canceled;
    ASSERT_TRUE(h.Tap(panel + "/Window/WatchButton"));
    h.Advance(1);
    EXPECT_EQ(shop().parameters.shopLevel, 2);
    ASSERT_TRUE(h.IsShown(panel));

    ads.showOutcome = platform::ScriptedAds::ShowOutcome::Completed;
    ASSERT_TRUE(h.Tap(panel + "/Window/WatchButton"));
    h.Advance(1);
    EXPECT_EQ(shop().parameters.shopLevel, 3);
    EXPECT_EQ(shop().parameters.shopReputation, 500);
    EXPECT_EQ(user().stats->reputation, 100);
    EXPECT_FALSE(h.Find(panel));
    EXPECT_EQ(saved(), JSON::To(user()));
}

TEST_F(OwnShopScreen, TheBackKeyReturnsToTheRoom) {
    OpenShop();
    Open();
    ASSERT_TRUE(h.Key("escape"));
    // The change of scene takes effect over frames, not within the key press. Both sides are
    // checked after it: the room is there and the shop's controller is gone.
    h.Frames(3);
    EXPECT_TRUE(MainController::Find());
    EXPECT_FALSE(Screen());
}

} // namespace
} // namespace pcw
