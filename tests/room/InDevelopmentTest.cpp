/*
 * Plays the panel's reward video against a scripted ad source and follows the money from the
 * balance to the saved record and the cloud node. The fixture starts with 10.5 dollars, so one
 * paid video gives 60.5. A test sets the load or show outcome, opens the panel, taps the watch
 * button and lets frames run for the callbacks. The spinner, reward clip, ray casts, popup and log
 * lines show which path the panel took. A load outcome must be set before OpenPanel, since the ad
 * loads while the panel opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/JSON.h"
#include "room/InDevelopmentController.h"
#include "shell/LanguageTranslator.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

using platform::ScriptedAds;

const std::string kPanel = "Canvas/InDevelopmentPanelPrefab";
// Built from kPanel, which must stay above it: variables at namespace scope in one file are
// initialized in the order they are written.
const std::string kWatch = kPanel + "/Window/WatchButton";

struct InDevelopmentTest : room_test::RoomFixture {
    // The balance is saved before the room opens, so the record on the device starts from the same
    // 10.5 dollars as the one in memory.
    InDevelopmentTest() {
        user().currency->USD(10.5);
        pcw::DataBaseController::SaveLocalUser();
        OpenRoom();
    }
    void OpenPanel() {
        MainController::Find()->OpenInDevelopmentPanel();
        h.Advance(0.5); // shown, and its ad loaded
    }
    // Reads the cloud tree directly, past the game's own code. The word absent marks a node that
    // was never written and cannot be mistaken for its JSON.
    std::string CloudCurrency() {
        auto node = tree->Get({"Kestrix", "Users", user().userHash, "currency"});
        return node ? platform::CloudNodeToJson(node) : "absent";
    }
    // Both halves are needed: the circle must show and the label must be hidden, so a button
    // showing both at once does not count as spinning.
    bool Spinning() { return h.IsShown(kWatch + "/LoadingCircle") && !h.IsShown(kWatch + "/Text"); }
    std::vector<std::string> PanelClips() { return h.ClipsPlayed(kPanel); }
    bool Played(const char* clip) {
        for (const auto& c : PanelClips())
            if (c == clip) return true;
        return false;
    }
};

// The whole paid path: 10.5 plus 50 is expected in memory, in the saved record and in the cloud.
// Rewarded and closed are each logged once, so a repeated event would show up here.
TEST_F(InDevelopmentTest, AWatchedVideoPays50DollarsSavedOnTheDeviceAndInTheCloudNode) {
    OpenPanel();
    EXPECT_FALSE(RayCastController::RayCastsEnabled());
    ASSERT_TRUE(h.Tap(kWatch));
    h.Frames(6);
    EXPECT_EQ(user().currency->USD(), 60.5);
    auto stored = JSON::From<User>(saved());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->currency->USD(), 60.5);
    // The cloud text has its own form: btc comes first and zero is written as 0, unlike the 0.0 of
    // the saved record.
    EXPECT_EQ(CloudCurrency(), R"({"btc":0,"usd":60.5})");
    EXPECT_FALSE(Spinning());
    EXPECT_TRUE(Played(InDevelopmentController::kRewardClip));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    EXPECT_EQ(h.log().Count("HandleRewardedAdRewarded event received for"), 1u);
    EXPECT_EQ(h.log().Count("HandleRewardedAdClosed event received"), 1u);
}

// With a silent load neither the loaded nor the failed event arrives by itself, so the tap finds
// no ad and has to be remembered.
TEST_F(InDevelopmentTest, ATapBeforeTheAdLoadedSpinsUntilItLoadsAndThenShowsIt) {
    ads.loadOutcome = ScriptedAds::LoadOutcome::Silence;
    OpenPanel();
    ASSERT_TRUE(h.Tap(kWatch));
    EXPECT_TRUE(Spinning());
    EXPECT_EQ(ads.shows, 0);
    // The test sends the event by hand. The show count is checked with no frame in between, so the
    // waiting tap must be served from within the loaded event.
    ads.ads.back()->FireLoaded();
    EXPECT_EQ(h.log().Count("HandleRewardedAdLoaded event received"), 1u);
    EXPECT_EQ(ads.shows, 1);
    h.Frames(6);
    EXPECT_EQ(user().currency->USD(), 60.5);
}

// A close without a reward event must not pay. The cloud node stays absent, which shows that no
// currency was written to it.
TEST_F(InDevelopmentTest, AVideoClosedEarlyGivesNothingAndTheButtonComesBack) {
    ads.showOutcome = ScriptedAds::ShowOutcome::Canceled;
    OpenPanel();
    ASSERT_TRUE(h.Tap(kWatch));
    h.Frames(6);
    EXPECT_EQ(user().currency->USD(), 10.5);
    EXPECT_FALSE(Spinning());
    EXPECT_EQ(CloudCurrency(), "absent");
    EXPECT_FALSE(Played(InDevelopmentController::kRewardClip));
}

// Only writes fail, reads still work. The 50 dollars stay in memory and in the saved record, but
// the clip is not played, so the clip stands for a reward that also reached the cloud.
TEST_F(InDevelopmentTest, ACloudWriteThatFailsKeepsTheRewardOnTheDeviceAndGivesTapsBack) {
    cloud->SetFaultRule([](platform::CloudDatabase::Operation op, const std::vector<std::string>&) {
        return op == platform::CloudDatabase::Operation::Write ? platform::CloudDatabase::Fault::Fail
                                                               : platform::CloudDatabase::Fault::None;
    });
    OpenPanel();
    ASSERT_TRUE(h.Tap(kWatch));
    h.Frames(6);
    EXPECT_EQ(user().currency->USD(), 60.5);
    EXPECT_EQ(JSON::From<User>(saved())->currency->USD(), 60.5);
    EXPECT_EQ(CloudCurrency(), "absent");
    EXPECT_FALSE(Played(InDevelopmentController::kRewardClip));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
}

// The failure is reported while the panel opens, before any tap. A later tap only starts the
// spinner, as no ad will come, and the close button must work even then.
TEST_F(InDevelopmentTest, AnAdThatFailsToLoadSaysSoAndThePanelStillCloses) {
    ads.loadOutcome = ScriptedAds::LoadOutcome::Fail;
    OpenPanel();
    EXPECT_EQ(h.log().Count("HandleRewardedAdFailedToLoad event received with message: "), 1u);
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Title"), "Error");
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Text"), "VIDEO FAILED TO LOAD");
    // The popup is dismissed first so that the taps after it can reach the panel.
    ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Tap(kWatch));
    EXPECT_TRUE(Spinning());
    ASSERT_TRUE(h.Tap(kPanel + "/Window/CloseButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.Find(kPanel));
    EXPECT_TRUE(RayCastController::RayCastsEnabled());
    EXPECT_EQ(user().currency->USD(), 10.5);
}

// Failing to show is not the end of the ad's life: dismissing the popup leaves the spinner
// running, and only the closed event resets the button.
TEST_F(InDevelopmentTest, AnAdThatFailsToShowSaysSoAndOnlyItsCloseBringsTheButtonBack) {
    ads.showOutcome = ScriptedAds::ShowOutcome::FailToShow;
    OpenPanel();
    ASSERT_TRUE(h.Tap(kWatch));
    h.Frames(2);
    EXPECT_EQ(
        h.log().Count("HandleRewardedAdFailedToShow event received with message: scripted failure to show"),
        1u);
    EXPECT_EQ(h.log().Count("HandleRewardedAdOpening event received"), 0u);
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Title"), "Error");
    EXPECT_EQ(h.TextOf("Canvas/PopupDialog/Window/Text"), "VIDEO FAILED TO SHOW");
    ASSERT_TRUE(h.Tap("Canvas/PopupDialog/Window/OkButton"));
    h.Advance(0.5);
    EXPECT_TRUE(Spinning()) << "the button keeps its loading look";
    EXPECT_EQ(user().currency->USD(), 10.5);
    // The scripted failure sends no closed event of its own, so the test sends it.
    ads.ads.back()->FireClosed();
    EXPECT_FALSE(Spinning());
}

// The counterpart of the failed show: the opening event is logged once and the failure not at all.
TEST_F(InDevelopmentTest, AnAdOnScreenIsLoggedAsOpening) {
    OpenPanel();
    ASSERT_TRUE(h.Tap(kWatch));
    h.Frames(2);
    EXPECT_EQ(h.log().Count("HandleRewardedAdOpening event received"), 1u);
    EXPECT_EQ(h.log().Count("HandleRewardedAdFailedToShow"), 0u);
}

// Each round opens the panel twice: the first opening uses up its ad, the second must offer a new
// one. Both endings are tried, since a canceled video also uses up the ad although it pays
// nothing.
TEST_F(InDevelopmentTest, OnceItsAdHasRunThePanelOffersNoOtherAndANewOpeningDoes) {
    for (auto outcome : {ScriptedAds::ShowOutcome::Completed, ScriptedAds::ShowOutcome::Canceled}) {
        const bool paid = outcome == ScriptedAds::ShowOutcome::Completed;
        SCOPED_TRACE(paid ? "watched" : "closed early");
        ads.showOutcome = outcome;
        // Read again each round because the balance carries over from the round before and is no
        // longer 10.5.
        const double before = user().currency->USD();
        OpenPanel();
        ASSERT_TRUE(h.Tap(kWatch));
        h.Frames(6);
        EXPECT_EQ(user().currency->USD(), before + (paid ? 50 : 0));
        EXPECT_FALSE(Spinning());
        EXPECT_FALSE(h.Tap(kWatch)) << "the watch button is off";
        // The label key tells the two endings apart: after a paid video it changes to the rewarded
        // text, after a canceled one it stays the invitation to watch.
        EXPECT_EQ(h.Find(kWatch + "/Text")->GetComponent<LanguageTranslator>()->key,
                  paid ? "inDevelopmentRewarded" : "inDevelopmentWatch");
        const int shows = ads.shows;
        // Calls the handler directly, past the disabled button, so the panel's own guard is tested
        // too. The show count, the balance and the spinner must all stay as they were.
        h.Find(kPanel)->GetComponent<InDevelopmentController>()->ShowAd(); // a tap that came through anyway
        h.Frames(6);
        EXPECT_FALSE(Spinning()) << "no spinner waits for an ad that never comes";
        EXPECT_EQ(ads.shows, shows);
        EXPECT_EQ(user().currency->USD(), before + (paid ? 50 : 0));

        ASSERT_TRUE(h.Tap(kPanel + "/Window/CloseButton"));
        h.Advance(0.5);
        // The old panel has to be gone before the next opening, or the same path could find it
        // instead of the new one.
        ASSERT_FALSE(h.Find(kPanel));
        OpenPanel();
        ASSERT_TRUE(h.Tap(kWatch)) << "a new opening offers a new ad";
        h.Frames(6);
        EXPECT_EQ(ads.shows, shows + 1);
        ASSERT_TRUE(h.Tap(kPanel + "/Window/CloseButton"));
        h.Advance(0.5);
    }
}

} // namespace
} // namespace pcw
