// The mining farm on the fixed device clock: unlocking by ads or the price, PCs put in and taken
// out and the withdrawal paying the sum of their yields, the desk's earnings paid at the hand-over,
// a PC without cards, the upgrade's price and limit, and taps that arrive twice.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "economy/MiningEffects.h"
#include "economy/MiningFarmPCMine.h"
#include "economy/MiningRoomCommands.h"
#include "economy/MiningRoomController.h"
#include "economy/OwnShopFreeUpgrade.h"
#include "economy/TableMining.h"
#include "player/CommandRunner.h"
#include "shell/AdsController.h"
#include "shell/LanguageTranslator.h"
#include "shell/NumberText.h"
#include "tests/economy/OrdersTestSupport.h"

namespace pcw {
namespace {

// Drives the mining farm in two ways: commands run directly on the player's record, and taps on
// the farm's screen that end in the same changes. A PC moves between the inventory and the farm's
// list, and its yield grows with the device clock until a withdrawal or a move pays it and
// restarts the count. Tests therefore read the expected yield after moving the clock and before
// the command that pays it. The fixture starts with three unworn PCs, 100 dollars, no BTC and a
// farm still locked.
struct MiningFarmTest : economy_test::OrdersFixture {
    MiningFarmTest() {
        for (const char* tag : {"a", "b", "c"}) {
            PC pc = SamplePC(tag);
            for (VideoCard& c : pc.videoCards)
                c.wear = 100;
            user().inventory->pc.push_back(pc);
        }
        // Room for one PC more than the three held, which lets a test add a fourth and reach the
        // limit exactly.
        user().property->maxCapacityPC = 4;
        user().currency->USD(100);
        user().currency->BTC(0);
    }
    DateTime Now() { return GameDateTime::DeviceNow(); }
    // Moves the device clock alone, in whole milliseconds, and runs no frames itself. A test that
    // also wants the screen to catch up has to call h.Advance afterwards.
    void Later(double s) {
        h.deviceClock().Advance(std::chrono::milliseconds(static_cast<long long>(s * 1000)));
    }
    // The frame that passes first keeps commands of one test from counting as a double tap. Tests
    // of double taps call the controller's method directly instead.
    CommandResult Run(Command&& c) {
        h.Frames(1);
        return CommandRunner::Of(h.engine()).Run(c);
    }
    MiningRoom& farm() { return *user().miningRoom; }
    // Sets the flag without an ad or a payment, so the balance and the ad counter keep their
    // starting values.
    void Unlock() { farm().status.bought = true; }
    std::vector<std::string> Hashes(const std::vector<PC>& pcs) {
        std::vector<std::string> out;
        for (const PC& pc : pcs)
            out.push_back(pc.hwHash);
        return out;
    }
    // The result of the lookup is dereferenced unchecked, so the PC must be in the farm. The
    // reference points into the record and should not be kept across a command that moves PCs.
    const PC& FarmPC(const std::string& hash) { return *MiningRoomRules::FindFarmPC(user(), hash); }
    // Asks what the PC would pay at this moment without collecting it, so it can be called
    // repeatedly before a withdrawal.
    float Yield(const PC& pc) { return pc.GetMiningResult(MiningContext::Current(), Now()).profit; }
    // Loads the farm's scene and looks the controller up by its object name. It gives null when
    // the object is missing, which is why callers assert on it before use.
    MiningRoomController* Open() {
        OpenScene(MiningRoomController::kBuildIndex);
        engine::GameObject* o = h.engine().Find(MiningRoomController::kObjectName);
        return o ? o->GetComponent<MiningRoomController>() : nullptr;
    }
    // Turns the key into the shown text first, since the fixture's own count, hidden by this name,
    // goes by that text.
    size_t Popups(const char* key) { return OrdersFixture::Popups(LanguageTranslator::TranslateByKey(key)); }
    // A missing object gives -1, which keeps it apart from an object that exists with no children.
    int Children(const std::string& path) {
        engine::GameObject* o = h.engine().Find(path);
        return o ? o->childCount() : -1;
    }

    const std::string lots = "Canvas/MainPanel/Lots/Viewport/Content";
};

TEST_F(MiningFarmTest, TheFourthAdOrThePriceUnlocksTheFarmAndNeitherCountsTwice) {
    ASSERT_TRUE(user().miningRoom) << "a new record has its farm";
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Run(MiningRoomAdWatchedCommand()).done());
    EXPECT_FALSE(farm().status.bought);
    EXPECT_EQ(farm().status.adsLeft, 1);
    ASSERT_TRUE(Run(MiningRoomAdWatchedCommand()).done());
    EXPECT_TRUE(farm().status.bought);
    EXPECT_EQ(farm().status.adsLeft, 0);
    EXPECT_EQ(Run(MiningRoomAdWatchedCommand()).status, CommandStatus::Gone);
    EXPECT_EQ(Run(BuyMiningRoomCommand(50)).status, CommandStatus::Gone) << "bought already: no charge";
    EXPECT_DOUBLE_EQ(user().currency->USD(), 100);

    // With no farm on the record the purchase has to create one, but a refused purchase must not:
    // after the 500 dollar attempt the pointer is still null.
    user().miningRoom.reset(); // an older record without a farm
    const CommandResult poor = Run(BuyMiningRoomCommand(500));
    EXPECT_EQ(poor.status, CommandStatus::Refused);
    EXPECT_EQ(poor.popupKey, "popupErrorNotEnoughMoney");
    EXPECT_FALSE(user().miningRoom);
    ASSERT_TRUE(Run(BuyMiningRoomCommand(60)).done());
    // The 40 dollars left would cover this price of 20, so the refusal comes from the farm being
    // owned and not from the balance.
    EXPECT_EQ(Run(BuyMiningRoomCommand(20)).status, CommandStatus::Gone);
    EXPECT_DOUBLE_EQ(user().currency->USD(), 40);
    EXPECT_TRUE(farm().status.bought);
}

TEST_F(MiningFarmTest, PutInTakeOutAndWithdrawPayTheSumOfThePCsYields) {
    Unlock();
    ASSERT_TRUE(Run(PutPCInMiningRoomCommand("PC-a", 1, Now())).done());
    ASSERT_TRUE(Run(PutPCInMiningRoomCommand("PC-b", 0.5f, Now())).done());
    EXPECT_EQ(Hashes(user().inventory->pc), (std::vector<std::string>{"PC-c"}));
    EXPECT_EQ(Hashes(farm().miningPC), (std::vector<std::string>{"PC-a", "PC-b"}));
    EXPECT_EQ(FarmPC("PC-b").miningInfo.perfomance, 0.5f);
    EXPECT_TRUE(FarmPC("PC-b").miningInfo.active);
    // The saved text equals the record in memory, so the move was written out and not just
    // applied.
    EXPECT_EQ(saved(), JSON::To(user()));

    Later(1800);
    // Both PCs have run for the same 1800 seconds, and the one at performance 1 has to be ahead of
    // the one at 0.5. Reading the yields after the withdrawal would give zero.
    const float yieldA = Yield(FarmPC("PC-a")), yieldB = Yield(FarmPC("PC-b"));
    ASSERT_GT(yieldA, yieldB);
    ASSERT_GT(yieldB, 0);
    const MiningRoomFigures look = MiningRoomRules::Look(farm(), MiningContext::Current(), Now());
    EXPECT_FLOAT_EQ(look.profit, yieldA + yieldB);
    // The card's wear is worked out from the elapsed time, so the expected value is taken here,
    // before the withdrawal stores it and restarts the clock.
    const float wearA = FarmPC("PC-a").GetMiningResult(MiningContext::Current(), Now()).videocards[0].wear;
    WithdrawMiningRoomCommand withdraw(Now());
    ASSERT_TRUE(Run(std::move(withdraw)).done());
    // The payout may fall short of the exact sum by one step of the fifth decimal, and the extra
    // 1e-9 covers the conversion from float to double.
    EXPECT_NEAR(user().currency->BTC(), yieldA + yieldB, 0.00001 + 1e-9);
    EXPECT_EQ(FarmPC("PC-a").videoCards[0].wear, wearA) << "the worn cards are kept";
    EXPECT_EQ(FarmPC("PC-b").miningInfo.perfomance, 0.5f) << "the performance is kept";
    EXPECT_TRUE(FarmPC("PC-b").miningInfo.active);
    EXPECT_EQ(MiningRoomRules::Look(farm(), MiningContext::Current(), Now()).profit, 0)
        << "the clocks restart";

    Later(600);
    // The balance already holds the first withdrawal, so the payment for taking the PC out is
    // measured as a difference.
    const double before = user().currency->BTC();
    const float yieldAfter = Yield(FarmPC("PC-a"));
    ASSERT_TRUE(Run(TakePCOutOfMiningRoomCommand("PC-a", Now())).done());
    EXPECT_NEAR(user().currency->BTC() - before, yieldAfter, 0.00001 + 1e-9);
    // The returned PC joins at the end of the inventory and does not go back to its former first
    // place.
    EXPECT_EQ(Hashes(user().inventory->pc), (std::vector<std::string>{"PC-c", "PC-a"}));
    EXPECT_FALSE(user().inventory->pc[1].miningInfo.active);
    // Another 600 seconds of mining wore the card further than at the withdrawal, and that wear
    // travels back with the PC.
    EXPECT_LT(user().inventory->pc[1].videoCards[0].wear, wearA);
    EXPECT_EQ(Hashes(farm().miningPC), (std::vector<std::string>{"PC-b"}));
    EXPECT_EQ(Run(TakePCOutOfMiningRoomCommand("PC-a", Now())).status, CommandStatus::Gone);
}

TEST_F(MiningFarmTest, ADeskMiningPCIsPaidItsDeskEarningsThenStartsAfreshInTheFarm) {
    Unlock();
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-b", 1, Now())).done());
    Later(1200);
    const float desk = Yield(*MiningRoomRules::FindRoomPC(user(), "PC-b"));
    // The yield must exceed the tolerance used below; otherwise a balance of zero would pass as a
    // payment.
    ASSERT_GT(desk, 0.00001f);
    PutPCInMiningRoomCommand put("PC-b", 0.25f, Now());
    ASSERT_TRUE(Run(std::move(put)).done());
    EXPECT_NEAR(user().currency->BTC(), desk, 0.00001 + 1e-9);
    const PC& moved = FarmPC("PC-b");
    EXPECT_TRUE(moved.miningInfo.active);
    // The performance comes from the hand-over command, not from the desk, where the PC ran at 1.
    EXPECT_EQ(moved.miningInfo.perfomance, 0.25f);
    EXPECT_LT(moved.videoCards[0].wear, 100) << "the desk's wear stays with the cards";
    EXPECT_EQ(Yield(moved), 0) << "the farm counts from the hand-over";
    EXPECT_FALSE(MiningRoomRules::FindRoomPC(user(), "PC-b"));
}

TEST_F(MiningFarmTest, RefusalsChangeNothing) {
    Unlock();
    PC customer = SamplePC("x");
    // A PC given by a task belongs to a customer, and such a PC may not mine for the player.
    customer.source = HWSourceType::GivenByTask;
    user().inventory->pc.push_back(customer);
    const CommandResult refused = Run(PutPCInMiningRoomCommand("PC-x", 1, Now()));
    EXPECT_EQ(refused.popupKey, "popupErrorMiningAnotherPC");
    EXPECT_TRUE(farm().miningPC.empty());

    // A full room cannot take a farm PC back.
    ASSERT_TRUE(Run(PutPCInMiningRoomCommand("PC-a", 1, Now())).done());
    // PC-b, PC-c and PC-x remain after the move, so this one fills the fourth and last place in
    // the room.
    user().inventory->pc.push_back(SamplePC("y"));
    ASSERT_EQ(user().inventory->pc.size(), 4u);
    const CommandResult full = Run(TakePCOutOfMiningRoomCommand("PC-a", Now()));
    EXPECT_EQ(full.popupKey, "popupErrorRoomNotEnoughSpace");
    EXPECT_EQ(Hashes(farm().miningPC), (std::vector<std::string>{"PC-a"}));

    // A farm at its limit takes no more, quietly; a locked farm none at all.
    farm().parameters.pcLimit = 1;
    const CommandResult limit = Run(PutPCInMiningRoomCommand("PC-b", 1, Now()));
    EXPECT_EQ(limit.status, CommandStatus::Refused);
    EXPECT_EQ(limit.popupKey, "");
    farm().status.bought = false;
    // Raising the limit again leaves the lock as the reason for the refusal, and the status
    // changes from Refused to Gone.
    farm().parameters.pcLimit = 5;
    EXPECT_EQ(Run(PutPCInMiningRoomCommand("PC-b", 1, Now())).status, CommandStatus::Gone);
    EXPECT_EQ(farm().miningPC.size(), 1u);
}

TEST_F(MiningFarmTest, UpgradesCost250PerLevelAndTheLimitReachesTenAtLevelFive) {
    Unlock();
    struct Case {
        int level, limit, reputation;
        bool byAd;
        bool done;
        int levelAfter, limitAfter, reputationAfter;
    };
    // The price is 250 times the current level, so level 5 costs 1250 and leaves 50 of 1300. The
    // limit goes from 5 to 10 on reaching level 5 and stays there at level 13. With 999 against a
    // price of 1000 nothing changes, while the same step by ad succeeds and leaves the 10
    // reputation untouched.
    const Case cases[] = {
        {1, 5, 250, false, true, 2, 5, 0},     {4, 5, 1000, false, true, 5, 10, 0},
        {5, 10, 1300, false, true, 6, 10, 50}, {12, 10, 3000, false, true, 13, 10, 0},
        {4, 5, 999, false, false, 4, 5, 999},  {4, 5, 10, true, true, 5, 10, 10},
    };
    for (const Case& c : cases) {
        // Each case overwrites level, limit and reputation, so no case depends on the one before
        // it.
        farm().parameters.roomLevel = c.level;
        farm().parameters.pcLimit = c.limit;
        user().stats->reputation = c.reputation;
        const CommandResult r = Run(UpgradeMiningRoomCommand(c.byAd));
        EXPECT_EQ(r.done(), c.done) << "level " << c.level;
        EXPECT_EQ(r.popupKey, "") << "too little reputation offers the ad instead of a popup";
        EXPECT_EQ(farm().parameters.roomLevel, c.levelAfter) << "level " << c.level;
        EXPECT_EQ(farm().parameters.pcLimit, c.limitAfter) << "level " << c.level;
        EXPECT_EQ(user().stats->reputation, c.reputationAfter) << "level " << c.level;
    }
}

TEST_F(MiningFarmTest, TheScreenUnlocksOnTheFourthAdAndShowsTheMainViewATenthOfASecondLater) {
    MiningRoomController* c = Open();
    ASSERT_TRUE(c);
    EXPECT_TRUE(h.IsShown("Canvas/PromotionPanel"));
    EXPECT_FALSE(h.IsShown("Canvas/MainPanel"));
    EXPECT_EQ(h.TextOf("Canvas/PromotionPanel/AdsCounter/AdsLeft"), "4");
    // An ad that never answers: a second tap meanwhile shows none, and its time-out counts nothing.
    ads.showScript = {platform::ScriptedAds::ShowOutcome::Silence};
    ASSERT_TRUE(h.Tap("Canvas/PromotionPanel/FreeButton"));
    // Calling the method directly gets past the disabled button, so this checks the controller's
    // own guard against a second ad.
    c->FreeButtonTap();
    EXPECT_EQ(ads.shows, 1);
    EXPECT_FALSE(h.Find("Canvas/PromotionPanel/FreeButton")->GetComponent<engine::Button>()->interactable);
    // Waiting past the time-out ends the unanswered ad. The taps in the loop below depend on it,
    // as the button cannot be used while an ad is pending.
    h.Advance(AdsController::ResultTimeoutSeconds + 1);
    EXPECT_EQ(h.TextOf("Canvas/PromotionPanel/AdsCounter/AdsLeft"), "4");
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(h.Tap("Canvas/PromotionPanel/FreeButton")) << "ad " << i;
        // The ad's answer arrives over the following frames, and the next tap needs the button
        // enabled again.
        h.Frames(3);
    }
    EXPECT_EQ(farm().status.adsLeft, 0);
    EXPECT_TRUE(farm().status.bought);
    EXPECT_EQ(h.TextOf("Canvas/PromotionPanel/AdsCounter/AdsLeft"), "0");
    // One silent ad and four that were rewarded.
    EXPECT_EQ(ads.shows, 5);
    // The record is already unlocked at this point; just the switch of panels is delayed.
    EXPECT_FALSE(h.IsShown("Canvas/MainPanel")) << "not before a tenth of a second";
    h.Advance(0.15);
    EXPECT_TRUE(h.IsShown("Canvas/MainPanel"));
    EXPECT_FALSE(h.IsShown("Canvas/PromotionPanel"));
}

TEST_F(MiningFarmTest, ThePromotionBadgeOnceDismissedStaysHidden) {
    ASSERT_TRUE(Open());
    const std::string badge = "Canvas/PromotionPanel/RoomPromotion";
    ASSERT_TRUE(h.IsShown(badge));
    ASSERT_TRUE(h.Tap(badge));
    EXPECT_FALSE(h.IsShown(badge));
    // The dismissal is kept in the store, not in the scene, so opening the scene again below still
    // finds it.
    EXPECT_EQ(store().GetInt(RoomPromotion::kKey), 1);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(h.IsShown(badge));
}

TEST_F(MiningFarmTest, TheBuyButtonChargesOnceAndRefusesWithoutTheMoney) {
    MiningRoomController* c = Open();
    ASSERT_TRUE(c);
    // The fixture's 100 dollars are below the shop's price, so the first tap is refused.
    ASSERT_TRUE(h.Tap("Canvas/PromotionPanel/BuyButton"));
    EXPECT_EQ(Popups("popupErrorNotEnoughMoney"), 1u);
    EXPECT_FALSE(farm().status.bought);
    h.Advance(0.5);
    // The popup is closed before the second attempt, so that the buy button can be reached again.
    ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
    h.Advance(0.5);
    // Ten dollars above the price make the expected balance exactly 10, whatever the controller's
    // price is.
    user().currency->USD(c->shopCost + 10);
    ASSERT_TRUE(h.Tap("Canvas/PromotionPanel/BuyButton"));
    c->BuyButtonTap(); // the same frame's second tap
    EXPECT_DOUBLE_EQ(user().currency->USD(), 10);
    EXPECT_TRUE(farm().status.bought);
    EXPECT_TRUE(h.IsShown("Canvas/MainPanel"));
}

TEST_F(MiningFarmTest, TheMainViewListsThePCsFillsTheBoxesAndWithdrawsThroughThePanel) {
    Unlock();
    for (const char* hash : {"PC-a", "PC-b", "PC-c"})
        ASSERT_TRUE(Run(PutPCInMiningRoomCommand(hash, 1, Now())).done());
    // A PC without video cards, and one whose first card is nearly worn.
    PC bare = SamplePC("d");
    bare.videoCards.clear();
    // Neither value names an existing model or color. The farm still has to build a box for this
    // PC, so a damaged record does not stop the screen from opening.
    bare.pcCase->prefabIndex = 99; // out of range: the first model
    bare.pcCase->color = static_cast<PCCaseColor>(77);
    user().inventory->pc.push_back(bare);
    ASSERT_TRUE(Run(PutPCInMiningRoomCommand("PC-d", 1, Now())).done());
    // Index 2 is PC-c, as the farm keeps the order in which PCs were put in. The change comes
    // before the screen opens, because the effects are checked right after opening.
    farm().miningPC[2].videoCards[0].wear = 5;
    farm().parameters.pcLimit = 6;

    MiningRoomController* c = Open();
    ASSERT_TRUE(c);
    EXPECT_TRUE(h.IsShown("Canvas/MainPanel"));
    EXPECT_EQ(h.TextOf("Canvas/TopBar/RoomSign/UIRoomName"), "ANN");
    EXPECT_EQ(h.TextOf("Canvas/MainPanel/Upgrade/UpgradeButton/UpgradePrice"), "250");
    engine::GameObject* list = h.engine().Find(lots);
    ASSERT_TRUE(list);
    // Six places: four with PCs and two empty ones offering to add another.
    ASSERT_EQ(list->childCount(), 6);
    int entries = 0, adds = 0;
    for (const auto& child : list->children()) {
        entries += child->name == MiningRoomController::kLotTemplate;
        adds += child->name == MiningRoomController::kAddTemplate;
    }
    EXPECT_EQ(entries, 4);
    EXPECT_EQ(adds, 2);
    // One effect for each box in farm order. PC-a and PC-b have good cards and work; PC-c smokes
    // for its nearly worn card and PC-d for having none.
    const std::vector<std::string> effects{MiningEffect::kWorkingName, MiningEffect::kWorkingName,
                                           MiningEffect::kSmokingName, MiningEffect::kSmokingName};
    for (size_t i = 0; i < effects.size(); ++i) {
        engine::GameObject* box = c->ProductBoxes[i].get();
        ASSERT_TRUE(box && box->childCount() == 1) << "box " << i;
        EXPECT_TRUE(box->Child(0)->Find(effects[i])) << "box " << i;
    }
    // A place without a PC has an entry in the list but nothing standing in its box.
    EXPECT_EQ(c->ProductBoxes[4].get()->childCount(), 0);

    Later(900);
    // The device clock has made the yield grow; these frames give the screen time to write the new
    // figures.
    h.Advance(1.1);
    EXPECT_NE(h.TextOf("Canvas/MainPanel/Figures/ProfitText"), "0.00000");
    EXPECT_NE(h.TextOf("Canvas/MainPanel/Figures/MiningRateText"), "0.000 TH/s");
    // Summed before the tap, since the withdrawal sets every yield back to zero.
    float expected = 0;
    for (const PC& pc : farm().miningPC)
        expected += Yield(pc);
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/WithdrawButton"));
    // The second withdrawal comes in the same frame and must add nothing to the balance.
    c->WithdrawProfit();
    EXPECT_NEAR(user().currency->BTC(), expected, 0.00002);
    h.Advance(1.1);
    EXPECT_EQ(h.TextOf("Canvas/MainPanel/Figures/ProfitText"), "0.00000");
}

TEST_F(MiningFarmTest, TheDialogsPutAPCInAndTakeItOutAgain) {
    Unlock();
    // Mining on the desk: the farm's picker takes it all the same.
    ASSERT_TRUE(Run(StartTableMiningCommand("PC-a", 1, Now())).done());
    Later(300);
    // Read while the PC is still on the desk, as the hand-over pays this sum and restarts the
    // count.
    const float desk = Yield(*MiningRoomRules::FindRoomPC(user(), "PC-a"));
    MiningRoomController* c = Open();
    ASSERT_TRUE(c);
    ASSERT_TRUE(h.Tap(lots + "/" + MiningRoomController::kAddTemplate));
    h.Advance(0.4);
    // The picker's first entry is PC-a, the first in the inventory, although it is mining at the
    // moment.
    ASSERT_TRUE(h.Tap("Canvas/PCSelectPanel/Window/List/Viewport/Content/PCSelectEntry"));
    h.Advance(0.4);
    const std::string dialog = std::string("Canvas/") + PCMineController::kTemplate + "/Window/";
    // The same dialog serves both directions: it shows the start panel for a PC outside the farm
    // and the stop panel for one already in it.
    ASSERT_TRUE(h.IsShown(dialog + "StartPanel"));
    EXPECT_EQ(h.TextOf(dialog + "PerformanceText"), "50%");
    ASSERT_TRUE(h.SetSlider(dialog + "PerformanceSlider", 1));
    EXPECT_EQ(h.TextOf(dialog + "PerformanceText"), "100%");
    ASSERT_TRUE(h.Tap(dialog + "StartPanel/StartMiningButton"));
    h.Advance(0.5);
    ASSERT_EQ(Hashes(farm().miningPC), (std::vector<std::string>{"PC-a"}));
    // The performance comes back from a slider position, so a small deviation from 1 is allowed.
    EXPECT_NEAR(farm().miningPC[0].miningInfo.perfomance, 1, 1e-4);
    EXPECT_EQ(Hashes(user().inventory->pc), (std::vector<std::string>{"PC-b", "PC-c"}));
    EXPECT_EQ(c->ProductBoxes[0].get()->childCount(), 1) << "the box holds the new PC";
    EXPECT_NEAR(user().currency->BTC(), desk, 0.00002) << "the desk's earnings, paid at the hand-over";
    // The starting point for the second payment, so that the desk's earnings are not counted into
    // the farm's yield below.
    const double paidByDesk = user().currency->BTC();

    Later(600);
    const float yield = Yield(farm().miningPC[0]);
    ASSERT_TRUE(h.Tap(lots + "/" + MiningRoomController::kLotTemplate + "/Lot"));
    h.Advance(0.4);
    ASSERT_TRUE(h.IsShown(dialog + "StopPanel"));
    // The estimate in the dialog matches what is paid when mining stops, shown with five decimals.
    EXPECT_EQ(h.TextOf(dialog + "EstimatedEarningsText"), FixedText(yield, 5));
    ASSERT_TRUE(h.Tap(dialog + "StopPanel/StopMiningButton"));
    h.Advance(0.5);
    EXPECT_TRUE(farm().miningPC.empty());
    EXPECT_EQ(Hashes(user().inventory->pc), (std::vector<std::string>{"PC-b", "PC-c", "PC-a"}));
    EXPECT_NEAR(user().currency->BTC() - paidByDesk, yield, 0.00002);
}

TEST_F(MiningFarmTest, TooLittleReputationOffersTheAdWhichUpgradesForFree) {
    Unlock();
    farm().parameters.roomLevel = 4;
    user().stats->reputation = 100;
    MiningRoomController* c = Open();
    ASSERT_TRUE(c);
    EXPECT_EQ(h.TextOf("Canvas/MainPanel/Upgrade/UpgradeButton/UpgradePrice"), "1000");
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/Upgrade/UpgradeButton"));
    h.Advance(0.4);
    const std::string panel = std::string("Canvas/") + OwnShopFreeUpgradeController::kTemplate;
    ASSERT_TRUE(h.IsShown(panel));
    // Offering the ad does not upgrade anything yet; the level changes once the ad has been
    // watched.
    EXPECT_EQ(farm().parameters.roomLevel, 4);
    ASSERT_TRUE(h.Tap(panel + "/Window/WatchButton"));
    h.Advance(0.5);
    EXPECT_EQ(farm().parameters.roomLevel, 5);
    EXPECT_EQ(farm().parameters.pcLimit, 10);
    EXPECT_EQ(user().stats->reputation, 100);
    EXPECT_FALSE(h.Find(panel));
    // The list is rebuilt on the open screen: the farm holds no PCs, so all ten places are free
    // ones.
    EXPECT_EQ(Children(lots), 10);
    EXPECT_EQ(h.TextOf("Canvas/MainPanel/Upgrade/UpgradeButton/UpgradePrice"), "1250");

    // With the reputation: paid, one level for a double tap.
    user().stats->reputation = 2000;
    ASSERT_TRUE(h.Tap("Canvas/MainPanel/Upgrade/UpgradeButton"));
    c->UpgradeRoomButton();
    EXPECT_EQ(farm().parameters.roomLevel, 6);
    // Level 5 costs 1250, so 2000 - 1250 = 750 is left after one upgrade.
    EXPECT_EQ(user().stats->reputation, 750);
    // The room's elements are counted from zero, so index 5 is the one that belongs to level 6.
    EXPECT_TRUE(c->RoomElements[5].get()->activeSelf());
}

} // namespace
} // namespace pcw
