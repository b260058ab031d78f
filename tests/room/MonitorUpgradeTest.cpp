/*
 * Plays the monitor upgrade panel in a running room and checks what it leaves behind. A test sets
 * the owned monitor, level, balance or ad outcome on the shared user and ad stub, opens the panel
 * over the canvas, taps its buttons and lets frames pass. It then reads back the texts, the user
 * record, the saved copy and the object on the desk. State must be set before the tap that uses
 * it, and frames must run before the result is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/JSON.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "room/MainRoomScene.h"
#include "room/UpgradeMonitorCommand.h"
#include "room/UpgradeMonitorController.h"
#include "shell/GameController.h"
#include "shell/PrefabsController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

const std::string kPanel = "Canvas/UpgradeMonitorPanel";
const std::string kDetails = kPanel + "/Window/Details";

struct MonitorUpgradeTest : room_test::RoomFixture {
    MonitorUpgradeTest() {
        // Goes before OpenRoom so the room starts with this user. The buying and ad tests rely on
        // this level being high enough for monitor 1.
        user().stats->userLevel = UserLevel::TALENTED;
        OpenRoom();
    }
    // What a tap on the desk opens.
    void OpenPanel() {
        PrefabsController::InstantiatePrefab(PrefabsController::upgradeMonitorPanel(), h.Find("Canvas"),
                                             false);
        h.Advance(0.5);
    }
    // Null while no panel is on the canvas, so open it before using the result.
    UpgradeMonitorController* panel() {
        engine::GameObject* o = h.Find(kPanel);
        return o ? o->GetComponent<UpgradeMonitorController>() : nullptr;
    }
    // The id doubles as an index into the presets and is not range checked here. Call it before
    // OpenPanel, because the panel picks its first monitor from the owned one.
    void Own(int prefabId) { user().property->monitor = DeskMonitorPresets()[static_cast<size_t>(prefabId)]; }
    std::string DeskMonitor() {
        // Found by tag, because the object's name changes with the monitor: "DeskMonitor0" becomes
        // "DeskMonitor1" after an upgrade. An empty string means nothing carries the tag.
        engine::GameObject* m = h.engine().FindWithTag(MainController::kMonitorTag);
        return m ? m->name : "";
    }
};

TEST_F(MonitorUpgradeTest, TheLineUpHasAtLeastFivePresetsNumberedInOrderWithThePrizeFrequencies) {
    const auto presets = DeskMonitorPresets();
    // Stops the test on a short list, since the fixed indexes up to 4 below would read past its
    // end.
    ASSERT_GE(presets.size(), 5u);
    for (size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ(presets[i].prefabId, static_cast<int>(i));
    EXPECT_EQ(presets[2].frequencyLimit, 144);
    EXPECT_EQ(presets[3].frequencyLimit, 240);
    EXPECT_EQ(presets[4].frequencyLimit, 300);
}

TEST_F(MonitorUpgradeTest, ThePanelOpensOnTheNextBetterMonitorAndStopsTheHint) {
    OpenPanel();
    ASSERT_TRUE(h.IsShown(kPanel));
    // The user starts with monitor 0, so the next better one is 1.
    EXPECT_EQ(panel()->activeMonitorIndex, 1);
    EXPECT_TRUE(h.IsShown(kPanel + "/Window/Showcase/MonitorsPanel/Monitor1"));
    // The showcase hides the owned model while it shows the next one.
    EXPECT_FALSE(h.IsShown(kPanel + "/Window/Showcase/MonitorsPanel/Monitor0"));
    const Monitor m = DeskMonitorPresets()[1];
    EXPECT_EQ(h.TextOf(kPanel + "/Window/Showcase/MonitorModel"), m.model);
    EXPECT_EQ(h.TextOf(kDetails + "/MonitorFrequency"), std::to_string(m.frequencyLimit) + "Hz");
    EXPECT_EQ(h.TextOf(kDetails + "/MonitorSize"), std::to_string(m.diagonal) + "\"");
    EXPECT_EQ(h.TextOf(kDetails + "/MonitorResolution"), m.resolution);
    EXPECT_EQ(h.TextOf(kDetails + "/MonitorMatrix"), m.matrix);
    // The price is written with five decimals, so 0.02 reads "0.02000".
    EXPECT_EQ(h.TextOf(kDetails + "/BuyPrice"), "0.02000");
    EXPECT_EQ(h.TextOf(kDetails + "/BuyPriceUnit"), "BTC");
    EXPECT_TRUE(store().HasKey(MainController::kMonitorPanelOpenedKey));
    // Ray casts stay off while the panel is up and come back once it has closed.
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
}

// The panel opens one above the owned monitor, or on the owned one if that is the last: owned 2
// opens on 3, owned 5 stays on 5. Going left ends at 0, where the left button disappears. In each
// row exactly one of buy, requirement and alreadyHave is true, as the three share the same place
// in the panel's logic: owned or worse, level too low, or on offer.
TEST_F(MonitorUpgradeTest, EachPresetShowsWhetherItIsOwnedTooHighOrOnOffer) {
    struct Case {
        const char* name;
        int owned;
        int level;
        int taps; // negative: left
        int shown;
        bool buy, requirement, alreadyHave, left, right;
        const char* levelName;
    } cases[] = {
        {"the next monitor, allowed", 0, 1, 0, 1, true, false, false, true, true, ""},
        {"the best owned: it shows as owned, no way right", 5, 9, 0, 5, false, false, true, true, false, ""},
        {"browsing back to the owned one", 2, 2, -1, 2, false, false, true, true, true, ""},
        {"browsing back to a worse one", 2, 2, -3, 0, false, false, true, false, true, ""},
        {"a level too low shows the level it needs", 2, 2, 0, 3, false, true, false, true, true,
         "INTERMEDIATE"},
        {"at that level it is on offer", 2, 3, 0, 3, true, false, false, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own(c.owned);
        // The level is a position in userLevels. Monitor 3 needs position 3, so level 2 shows the
        // requirement and level 3 the offer.
        user().stats->userLevel = UserLevel::userLevels[static_cast<size_t>(c.level)];
        OpenPanel();
        // The count is negated, so -3 gives three taps and 0 gives none. With monitor 2 owned,
        // three taps lead from 3 through 2 and 1 to 0.
        for (int i = 0; i < -c.taps; ++i)
            ASSERT_TRUE(h.Tap(kPanel + "/Window/Showcase/LeftButton"));
        EXPECT_EQ(panel()->activeMonitorIndex, c.shown);
        EXPECT_EQ(h.IsShown(kDetails + "/BuyButton"), c.buy);
        // The free offer follows the same condition as the paid one, so a level too low hides
        // both.
        EXPECT_EQ(h.IsShown(kDetails + "/FreeButton"), c.buy);
        EXPECT_EQ(h.IsShown(kDetails + "/RequirementPanel"), c.requirement);
        EXPECT_EQ(h.IsShown(kDetails + "/AlreadyHavePanel"), c.alreadyHave);
        EXPECT_EQ(h.IsShown(kPanel + "/Window/Showcase/LeftButton"), c.left);
        EXPECT_EQ(h.IsShown(kPanel + "/Window/Showcase/RightButton"), c.right);
        if (c.requirement) {
            const std::string badge = kDetails + "/RequirementPanel/RequirementUserLevelPanel";
            EXPECT_EQ(h.TextOf(badge + "/RequirementUserLevelName"), c.levelName);
            // The 3 is fixed because the one requirement row needs level 3. A row that needs
            // another level must bring its own colour index.
            EXPECT_EQ(h.Find(badge)->GetComponent<engine::Image>()->color, GameController::UserLevelColor(3));
        }
        ASSERT_TRUE(h.Tap(kPanel + "/Window/CloseButton"));
        // The old panel has to be gone before the next pass, which opens another under the same
        // path.
        h.Advance(0.5);
        EXPECT_FALSE(h.Find(kPanel));
    }
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

TEST_F(MonitorUpgradeTest, PayingExactlyThePriceInBitcoinReplacesTheMonitorOnTheDesk) {
    // The boundary case: a balance equal to the price must be enough, and paying leaves exactly
    // zero.
    user().currency->BTC(0.02);
    EXPECT_EQ(DeskMonitor(), "DeskMonitor0");
    OpenPanel();
    ASSERT_TRUE(h.Tap(kDetails + "/BuyButton"));
    h.Frames(1);
    EXPECT_EQ(user().currency->BTC(), 0.0);
    EXPECT_EQ(user().property->monitor.prefabId, 1);
    // Comparing the JSON covers the whole written record of the monitor, not just its id.
    EXPECT_EQ(JSON::To(user().property->monitor), JSON::To(DeskMonitorPresets()[1]));
    // The purchase must already be saved one frame after the tap, before the panel has closed.
    EXPECT_EQ(saved(), JSON::To(user()));
    EXPECT_EQ(DeskMonitor(), "DeskMonitor1");
    h.Advance(0.5);
    EXPECT_FALSE(h.Find(kPanel));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

TEST_F(MonitorUpgradeTest, TooLittleBitcoinIsLoggedAndToldAndChangesNothing) {
    // Short by 0.00001, one step in the last decimal that the price shows.
    user().currency->BTC(0.01999);
    // Taken before the panel opens, so opening it must leave the user record unchanged too. The
    // opened mark checked in an earlier test is a key in the store.
    const std::string record = JSON::To(user());
    OpenPanel();
    ASSERT_TRUE(h.Tap(kDetails + "/BuyButton"));
    EXPECT_EQ(h.log().Count("NOT ENOUGHT MONEY"), 1u);
    h.Frames(2);
    EXPECT_TRUE(h.IsShown("Canvas/PopupDialog"));
    // The refusal names the currency that is short.
    EXPECT_EQ(UpgradeMonitorCommand(DeskMonitorPresets()[1], 1, true).Check(user()).popupKey(),
              "popupErrorNotEnoughBitcoin");
    EXPECT_EQ(JSON::To(user()), record);
    EXPECT_EQ(DeskMonitor(), "DeskMonitor0");
    // A refused purchase leaves the panel open under the popup.
    EXPECT_TRUE(h.Find(kPanel));
}

// The two cases share one panel and their order matters. The canceled ad must leave the panel open
// with a working button for the second case to tap, while the completed one closes it.
TEST_F(MonitorUpgradeTest, AWatchedAdGivesTheMonitorFreeAndAClosedOneGivesNothing) {
    struct Case {
        const char* name;
        platform::ScriptedAds::ShowOutcome outcome;
        int monitor;
        bool panelLeft;
    } cases[] = {
        {"closed early", platform::ScriptedAds::ShowOutcome::Canceled, 0, false},
        {"watched to the end", platform::ScriptedAds::ShowOutcome::Completed, 1, true},
    };
    user().currency->BTC(1);
    OpenPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the tap, which starts the ad that uses this outcome.
        ads.showOutcome = c.outcome;
        ASSERT_TRUE(h.Tap(kDetails + "/FreeButton"));
        h.Frames(6);
        EXPECT_EQ(user().property->monitor.prefabId, c.monitor);
        EXPECT_EQ(user().currency->BTC(), 1.0) << "an ad costs no bitcoin";
        EXPECT_EQ(DeskMonitor(), "DeskMonitor" + std::to_string(c.monitor));
        h.Advance(0.5);
        EXPECT_EQ(h.Find(kPanel) == nullptr, c.panelLeft);
        // Looked up only while the panel remains, as Find gives null once it has gone.
        if (!c.panelLeft) {
            EXPECT_TRUE(h.Find(kDetails + "/FreeButton")->GetComponent<engine::Button>()->interactable);
        }
    }
    EXPECT_EQ(saved(), JSON::To(user()));
}

TEST_F(MonitorUpgradeTest, WhileTheAdIsAwaitedTheFreeButtonLoadsAndThePanelCanStillClose) {
    // With Silence the ad reports nothing by itself, so the button stays in its waiting state for
    // as long as the test needs.
    ads.showOutcome = platform::ScriptedAds::ShowOutcome::Silence;
    OpenPanel();
    ASSERT_TRUE(h.Tap(kDetails + "/FreeButton"));
    h.Frames(3);
    EXPECT_FALSE(h.Find(kDetails + "/FreeButton")->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(h.IsShown(kDetails + "/FreeButton/LoadingCircle"));
    EXPECT_FALSE(h.Tap(kDetails + "/FreeButton")) << "a loading button takes no second tap";
    // Closing must not depend on the ad's answer, or a silent ad would trap the player in the
    // panel.
    ASSERT_TRUE(h.Tap(kPanel + "/Window/CloseButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.Find(kPanel));
    EXPECT_EQ(user().property->monitor.prefabId, 0);
}

TEST_F(MonitorUpgradeTest, WhileTheFreeMonitorsAdRunsAPurchaseDoesNothingAndTheAdGivesTheMonitorOnce) {
    ads.showOutcome = platform::ScriptedAds::ShowOutcome::Silence;
    user().currency->BTC(1);
    OpenPanel();
    ASSERT_TRUE(h.Tap(kDetails + "/FreeButton"));
    h.Frames(3);
    // The tap itself is accepted, so the buy button is not disabled. The purchase behind it is
    // what must do nothing while the ad is pending.
    ASSERT_TRUE(h.Tap(kDetails + "/BuyButton"));
    h.Frames(2);
    EXPECT_EQ(user().property->monitor.prefabId, 0);
    EXPECT_EQ(user().currency->BTC(), 1.0) << "the monitor is not paid while it may come for free";

    auto shown = ads.AdsOf(platform::AdFormat::Rewarded);
    // Guards back() below, which needs at least one ad in the list.
    ASSERT_FALSE(shown.empty());
    shown.back()->FireReward();
    h.Frames(2);
    EXPECT_EQ(user().property->monitor.prefabId, 1);
    EXPECT_EQ(user().currency->BTC(), 1.0);
    // Taken after the first reward, so a repeated grant or save with other contents would show up
    // as a difference.
    const std::string record = saved();
    EXPECT_EQ(record, JSON::To(user()));
    // The service reports the reward a second time, late: nothing more happens.
    shown.back()->FireReward();
    // Time for the panel to close, and for a late effect of the second reward to appear.
    h.Advance(0.5);
    EXPECT_EQ(saved(), record);
    EXPECT_EQ(user().currency->BTC(), 1.0);
    EXPECT_FALSE(h.Find(kPanel));
}

} // namespace
} // namespace pcw
