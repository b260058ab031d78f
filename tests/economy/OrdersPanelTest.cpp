// The orders panel as the player uses it: the list, the order, the PC choice, Accept, Verify, Decline
// and Close, the bonus offer, the rating prompt and the interstitial.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "room/GameRateController.h"
#include "shell/InterstitialAdsController.h"
#include "shell/LanguageChanger.h"
#include "shell/TutorialController.h"
#include "tests/economy/OrdersTestSupport.h"

namespace pcw {
namespace {

using economy_test::kOrder;
using economy_test::kPanel;
using economy_test::OrdersFixture;

const std::string kCustomers = kPanel + "CustomersList/Customers/Viewport/Content/";
// The number appended to PCButton is the position among the PCs offered, which differs from the
// inventory index once a customer's PC is left out.
const std::string kChoices = kOrder + "PCSelectScrollView/Viewport/Content/";

// Starts with one PC of the player's own and room for four. The inventory is filled before the
// room opens, so the room is built with that PC in it.
struct OrdersPanelTest : OrdersFixture {
    OrdersPanelTest() {
        user().property->maxCapacityPC = 4;
        user().inventory->pc = {SamplePC("own")};
        OpenRoom();
    }
    // A missing object or one without a button also counts as not interactable, so a false result
    // alone does not prove that the button is there.
    bool Interactable(const std::string& path) {
        engine::GameObject* o = h.Find(path);
        auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b && b->interactable;
    }
    // Accepts the shown Create order and delivers the PC of the choice at `index` (-1: the one shown).
    void DeliverChoice(int index) {
        // Accept comes first because Verify takes its place once the order is accepted, and the
        // frame in between lets the panel redraw.
        ASSERT_TRUE(h.Tap(kOrder + "AcceptButton"));
        h.Frames(1);
        if (index >= 0) ChoosePC(index);
        ASSERT_TRUE(h.Tap(kOrder + "VerifyButton"));
    }
    // Tapping the preview opens the choice, tapping a PC marks it, and only Select returns to the
    // order with that PC. The button of the PC already chosen is disabled, so its index cannot be
    // tapped again.
    void ChoosePC(int index) {
        ASSERT_TRUE(h.Tap(kOrder + "PCPreview"));
        ASSERT_TRUE(h.Tap(kChoices + "PCButton" + std::to_string(index)));
        ASSERT_TRUE(h.Tap(kOrder + "SelectButton"));
    }
    // Inactive panels are counted too, so a hidden duplicate would be noticed.
    size_t Panels() { return h.Find("Canvas")->GetComponentsInChildren<OrdersSystemHandler>(true).size(); }
};

TEST_F(OrdersPanelTest, WithoutOrdersItSaysSoAndAnArrivalShowsTheList) {
    ASSERT_TRUE(h.Tap("Canvas/MainMenu/OrdersButton"));
    h.Advance(0.5);
    EXPECT_EQ(h.Find("Canvas/MainMenu/OrdersButton")->tag, "MainMenuOrders");
    EXPECT_TRUE(h.IsShown(kPanel + "NoOrdersPanel"));
    EXPECT_FALSE(h.IsShown(kPanel + "CustomersList"));
    EXPECT_FALSE(h.IsShown(kPanel + "MainOrderPanel"));

    // Adds the order while the panel is open: the list has to appear without reopening, and no
    // toast may cover it.
    ASSERT_TRUE(OrderSystemController::Find()->AddOrder());
    h.Frames(2);
    EXPECT_FALSE(h.IsShown(kPanel + "NoOrdersPanel"));
    EXPECT_TRUE(h.IsShown(kCustomers + "CustomerButton0"));
    EXPECT_EQ(h.TextOf(kOrder + "UserName"), user().orders->orders.front().customerName);
    EXPECT_FALSE(h.Find("Canvas/OrderEventPanel")) << "the open panel takes the announcement";

    ASSERT_TRUE(h.Tap(kPanel + "CloseButton"));
    h.Advance(1);
    EXPECT_FALSE(h.Find("Canvas/OrdersPanel"));
    // The open panel blocks taps on the room, so closing it has to give them back.
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    ASSERT_TRUE(OrderSystemController::Find()->AddOrder());
    h.Advance(0.5);
    EXPECT_TRUE(h.IsShown("Canvas/OrderEventPanel")) << "the toast again once the panel is closed";
}

TEST_F(OrdersPanelTest, OnePanelAtATimeShowingTheChosenOrder) {
    // The last two numbers are the dollars and the reputation. Before acceptance the penalty shown
    // is a tenth of the reputation, 30 for 300 and 20 for 200.
    AddOrders(
        {MakeOrder("FIRST", OrderType::Create, 300, 300), MakeOrder("OTHER", OrderType::Upgrade, 150, 200)});
    user().orders->orders[1].customerName = "Ben";
    OrdersSystemHandler* panel = OpenPanel();
    // Asking for a panel while one is open returns that same panel.
    EXPECT_EQ(OrdersSystemHandler::Create(), panel);
    EXPECT_EQ(Panels(), 1u);
    EXPECT_FALSE(Interactable(kCustomers + "CustomerButton0")) << "the chosen customer";
    EXPECT_EQ(h.TextOf(kOrder + "Reward/RewardUSDValue"), "$300");
    EXPECT_EQ(h.TextOf(kOrder + "Reward/PenaltyValue"), "-30");
    EXPECT_EQ(h.TextOf(kOrder + "RequirementsPanel/Requirement/Text"), "Memory at least 8GB");
    EXPECT_TRUE(Interactable(kOrder + "PCPreview")) << "a Create order chooses its PC";

    ASSERT_TRUE(h.Tap(kCustomers + "CustomerButton1"));
    EXPECT_EQ(h.TextOf(kOrder + "UserName"), "Ben");
    EXPECT_EQ(h.TextOf(kOrder + "Reward/PenaltyValue"), "-20");
    EXPECT_FALSE(Interactable(kOrder + "PCPreview"));
    EXPECT_TRUE(h.IsShown(kOrder + "PCPreview/PCPreviewIcon")) << "the customer's PC";
    EXPECT_TRUE(Interactable(kCustomers + "CustomerButton0"));

    // A language change shows at once.
    UseLanguage(engine::SystemLanguage::German);
    // The first parentheses fetch the event and the second raise it.
    LanguageChanger::OnLanguageChange()();
    h.Frames(1);
    EXPECT_EQ(h.TextOf(kOrder + "RequirementsPanel/Requirement/Text"), "Arbeitsspeicher mindestens 8GB");
}

TEST_F(OrdersPanelTest, AcceptingAnUpgradeNeedsRoomThenBringsThePCIntoTheRoom) {
    AddOrders({MakeOrder("UPGRD", OrderType::Upgrade)});
    // The customer's PC needs a place in the room, and the player's own PC already fills the only
    // one, so Accept must be refused and leave the order untouched.
    user().property->maxCapacityPC = 1;
    OpenPanel();
    ASSERT_TRUE(h.Tap(kOrder + "AcceptButton"));
    h.Frames(1);
    EXPECT_EQ(Popups("There is no more room for another PC."), 1u);
    EXPECT_FALSE(user().orders->orders.front().accepted);
    // The dialog has to be closed before Accept can be used again.
    ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
    h.Advance(0.5);
    EXPECT_TRUE(Interactable(kOrder + "AcceptButton"));

    user().property->maxCapacityPC = 2;
    ASSERT_TRUE(h.Tap(kOrder + "AcceptButton"));
    h.Frames(2);
    EXPECT_TRUE(user().orders->orders.front().accepted);
    EXPECT_EQ(user().inventory->pc.size(), 2u);
    EXPECT_EQ(h.engine().FindAllWithTag(MainController::kCaseTag).size(), 2u) << "in the room at once";
    EXPECT_TRUE(h.IsShown(kOrder + "VerifyButton"));
    EXPECT_FALSE(h.IsShown(kOrder + "AcceptButton"));
    EXPECT_TRUE(h.IsShown(kCustomers + "CustomerButton0/TakenIcon"));
    // Once accepted, declining costs more than the tenth shown before.
    EXPECT_EQ(h.TextOf(kOrder + "Reward/PenaltyValue"), "-150");
}

TEST_F(OrdersPanelTest, TheBonusIsOfferedUpTo500DollarsOutsideTheTutorial) {
    // The limit itself still gets an offer and one cent more does not. The third row is cheap
    // enough, so only the tutorial can be what holds its offer back.
    struct Case {
        float usd;
        bool tutorial;
        bool offered;
    } cases[] = {{500.0f, false, true}, {500.01f, false, false}, {120.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usd);
        offers.clear();
        user().orders->orders.clear();
        // Delivering hands the PC over, so every round needs a new one, along with empty lists of
        // offers and orders.
        user().inventory->pc = {SamplePC("own")};
        TutorialController::isPlaying() = c.tutorial;
        AddOrders({MakeOrder("BONUS", OrderType::Create, c.usd, 212.9f)});
        OpenPanel();
        DeliverChoice(c.tutorial ? -1 : 0); // the tutorial shows the player's first PC
        EXPECT_TRUE(user().orders->orders.empty());
        ASSERT_EQ(offers.size(), c.offered ? 1u : 0u);
        if (c.offered) {
            EXPECT_EQ(offers[0].EXP, 120);
            // Reputation is cut to a whole number, not rounded: 212.9 gives 212.
            EXPECT_EQ(offers[0].REP, 212);
            EXPECT_FLOAT_EQ(offers[0].USD, c.usd);
            EXPECT_FLOAT_EQ(offers[0].BTC, 0.0f);
        }
        h.Advance(1);
        // The flag is shared by the whole program, so it is put back before the next round and the
        // tests that follow.
        TutorialController::isPlaying() = false;
    }
}

TEST_F(OrdersPanelTest, ASecondTapOrASecondPanelPaysNothing) {
    AddOrders({MakeOrder("ONCE1", OrderType::Create, 300, 300)});
    // Starting from zero, the balance afterwards is exactly what was paid, so a second payment
    // would show as 600.
    user().currency->USD(0);
    OrdersSystemHandler* panel = OpenPanel();
    DeliverChoice(0);
    EXPECT_DOUBLE_EQ(user().currency->USD(), 300.0);
    EXPECT_FALSE(h.Tap(kOrder + "VerifyButton")) << "its buttons stay off while it hides";
    EXPECT_FALSE(Interactable(kOrder + "DeclineButton"));
    // Calls the handlers directly, past the disabled buttons, while the panel is still hiding. The
    // panel has to know by itself that its order is finished.
    panel->VerifyOrder();
    panel->DeclineOrder();
    h.Advance(1);
    OpenPanel();
    EXPECT_TRUE(h.IsShown(kPanel + "NoOrdersPanel"));
    EXPECT_DOUBLE_EQ(user().currency->USD(), 300.0);
    EXPECT_EQ(user().stats->reputation, 400);
}

TEST_F(OrdersPanelTest, TheRatingPromptFollowsTheFirstOrderAndInterstitialsTheLaterOnes) {
    AddOrders({MakeOrder("ORD01", OrderType::Create), MakeOrder("ORD02", OrderType::Create)});
    user().inventory->pc = {SamplePC("a"), SamplePC("b")};
    OpenPanel();
    DeliverChoice(0);
    // Checks half a second before the delay ends, and the next step of one second lands half a
    // second after it.
    h.Advance(OrdersSystemHandler::kRatingDelay - 0.5);
    EXPECT_FALSE(h.Find("Canvas/" + std::string(GameRateController::kTemplate)));
    h.Advance(1);
    EXPECT_TRUE(h.IsShown("Canvas/" + std::string(GameRateController::kTemplate)));
    EXPECT_TRUE(store().HasKey(GameRateController::kRatedKey));
    EXPECT_FALSE(store().HasKey(InterstitialAdsController::kShowTimeKey))
        << "no interstitial before the rating";
    Destroy(h.Find("Canvas/" + std::string(GameRateController::kTemplate)));

    OpenPanel();
    // Index 0 again, because the PC delivered first has left the inventory and the second one
    // moved up.
    DeliverChoice(0);
    EXPECT_TRUE(store().HasKey(InterstitialAdsController::kShowTimeKey)) << "an interstitial is asked for";
    h.Advance(OrdersSystemHandler::kRatingDelay + 1);
    EXPECT_FALSE(h.Find("Canvas/" + std::string(GameRateController::kTemplate))) << "the prompt shows once";
}

TEST_F(OrdersPanelTest, ThePCChoiceLeavesOutCustomersPCsAndMarksTheChosenOne) {
    PC customer = SamplePC("cust");
    customer.source = HWSourceType::GivenByTask;
    PC small = SamplePC("small");
    small.RAMs.front().sizeOfRAM = MemorySize(4, MemoryUnit::Gb);
    // The customer's PC comes first on purpose: the small PC is inventory entry 1 but choice 0,
    // and the big one is entry 2 but choice 1. Mixing up the two counts would mark or deliver the
    // wrong PC.
    user().inventory->pc = {customer, small, SamplePC("big")};
    AddOrders({MakeOrder("CHOSE", OrderType::Create)});
    OpenPanel();
    ASSERT_TRUE(h.Tap(kOrder + "PCPreview"));
    EXPECT_TRUE(h.IsShown(kChoices + "PCButton1"));
    EXPECT_FALSE(h.Find(kChoices + "PCButton2")) << "two of the three PCs are offered";
    EXPECT_FALSE(h.IsShown(kOrder + "AcceptButton"));
    ASSERT_TRUE(h.Tap(kChoices + "PCButton1"));
    EXPECT_FALSE(Interactable(kChoices + "PCButton1"));
    ASSERT_TRUE(h.Tap(kOrder + "SelectButton"));
    auto* line = h.Find(kOrder + "RequirementsPanel/Requirement")->GetComponent<engine::Image>();
    // Taken while the big PC is chosen, which meets the 8 GB asked for, so this is the colour of a
    // met requirement to compare with later.
    const engine::Color met = line->color;
    ASSERT_TRUE(h.Tap(kOrder + "PCPreview"));
    EXPECT_FALSE(Interactable(kChoices + "PCButton1")) << "the chosen PC after a customer's PC";
    EXPECT_TRUE(Interactable(kChoices + "PCButton0"));
    ASSERT_TRUE(h.Tap(kChoices + "PCButton0"));
    ASSERT_TRUE(h.Tap(kOrder + "SelectButton"));
    EXPECT_NE(h.Find(kOrder + "RequirementsPanel/Requirement")->GetComponent<engine::Image>()->color, met)
        << "4 GB does not meet the order";
}

// A refused delivery changes nothing: the order is still listed and the panel stays open, so the
// player can stop mining and try again.
TEST_F(OrdersPanelTest, VerifyingAMiningPCIsRefused) {
    user().inventory->pc.front().miningInfo.active = true;
    AddOrders({MakeOrder("MINE1", OrderType::Create)});
    OpenPanel();
    DeliverChoice(0);
    EXPECT_EQ(Popups("Stop mining on this PC first."), 1u);
    EXPECT_EQ(Orders(), 1u);
    EXPECT_TRUE(h.IsShown("Canvas/OrdersPanel"));
}

TEST_F(OrdersPanelTest, DecliningAnAcceptedUpgradeTakesTheCustomersPCBack) {
    AddOrders({MakeOrder("DECL1", OrderType::Upgrade, 300, 300)});
    user().stats->reputation = 1000;
    OpenPanel();
    ASSERT_TRUE(h.Tap(kOrder + "AcceptButton"));
    h.Frames(1);
    // The customer's PC was added last, so back() is the one changed. A case with another hash no
    // longer matches what the customer handed over, and that counts as a stolen part.
    user().inventory->pc.back().pcCase->hwHash = "NEWCASE";
    ASSERT_TRUE(h.Tap(kOrder + "DeclineButton"));
    h.Advance(1);
    // The order is worth 300 reputation and the penalty after acceptance is half of it, 150. Four
    // times that is 600, which leaves 400 of the 1000.
    EXPECT_EQ(user().stats->reputation, 400) << "stolen parts cost four times the shown penalty";
    EXPECT_EQ(user().inventory->pc.size(), 1u);
    EXPECT_EQ(h.engine().FindAllWithTag(MainController::kCaseTag).size(), 1u);
    EXPECT_FALSE(h.Find("Canvas/OrdersPanel"));
}

} // namespace
} // namespace pcw
