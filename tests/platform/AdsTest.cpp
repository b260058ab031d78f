// The ad services' events, in the order a player meets them: the embedded sponsored break and the
// scripted double report the same ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Ads.h"
#include "tests/support/Harness.h"

namespace {

using platform::AdFormat;
using platform::ScriptedAds;
using testing_support::Harness;

// Every event of the ad, as "name" or "name: message".
std::shared_ptr<std::vector<std::string>> Record(platform::Ad& ad) {
    // The listeners share the list with the caller, so it lives as long as either of them needs
    // it, whichever goes first. Call this before Load or Show so that the ad's first event is
    // caught.
    auto events = std::make_shared<std::vector<std::string>>();
    ad.onLoaded.AddListener([events] { events->push_back("loaded"); });
    ad.onFailedToLoad.AddListener(
        [events](const std::string& m) { events->push_back("failed to load: " + m); });
    ad.onOpening.AddListener([events] { events->push_back("opening"); });
    ad.onFailedToShow.AddListener(
        [events](const std::string& m) { events->push_back("failed to show: " + m); });
    ad.onRewardEarned.AddListener([events] { events->push_back("reward"); });
    ad.onClosed.AddListener([events] { events->push_back("closed"); });
    return events;
}

using Events = std::vector<std::string>;

TEST(ScriptedAdsTest, EachShowOutcomeReportsItsEventsInOrder) {
    struct Case {
        const char* name;
        ScriptedAds::ShowOutcome outcome;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"watched", ScriptedAds::ShowOutcome::Completed, {"loaded", "opening", "reward", "closed"}},
        {"closed early", ScriptedAds::ShowOutcome::Canceled, {"loaded", "opening", "closed"}},
        {"failing to show",
         ScriptedAds::ShowOutcome::FailToShow,
         {"loaded", "failed to show: scripted failure to show"}},
        {"silent", ScriptedAds::ShowOutcome::Silence, {"loaded"}},
    };
    // Each outcome gets a harness of its own, so no pending event or ad state passes from one case
    // to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        auto& ads = platform::Ads::Install<ScriptedAds>(h.engine());
        ads.showOutcome = c.outcome;
        auto ad = ads.CreateAd(AdFormat::Rewarded, "unit");
        auto events = Record(*ad);
        ad->Load();
        // One frame is enough for the load to report, and one more for the show. The events come
        // from the frame, not from the calls.
        h.Frames(1);
        ad->Show();
        // Between Show and the next frame the list still holds just the load. A caller can
        // therefore finish its own step before a listener runs.
        EXPECT_EQ(*events, Events{"loaded"}) << "nothing is told inside the call";
        h.Frames(1);
        EXPECT_EQ(*events, c.expected);
        // This holds for a failed and a silent show as well, so IsLoaded does not tell whether the
        // ad was seen.
        EXPECT_FALSE(ad->IsLoaded()) << "one show per ad";
    }
}

TEST(ScriptedAdsTest, AShowOfAnAdNotLoadedFailsToShow) {
    Harness h;
    auto& ads = platform::Ads::Install<ScriptedAds>(h.engine());
    // With a silent load neither "loaded" nor "failed to load" arrives, so the ad is still not
    // loaded when Show is called.
    ads.loadOutcome = ScriptedAds::LoadOutcome::Silence;
    auto ad = ads.CreateAd(AdFormat::Rewarded, "unit");
    auto events = Record(*ad);
    ad->Load();
    ad->Show();
    h.Frames(1);
    EXPECT_EQ(*events, Events{"failed to show: the ad is not loaded"});
    // A refused show does not count as a show.
    EXPECT_EQ(ads.shows, 0);
}

TEST(EmbeddedAdsTest, TheSponsoredBreakReportsOpeningAndAShowOfAnAdNotLoadedFails) {
    Harness h;
    auto& ads = platform::Ads::Of(h.engine());
    auto ad = ads.CreateAd(AdFormat::Rewarded, "unit");
    auto events = Record(*ad);
    // The same ad is loaded and shown further down: a refused show reports its failure, opens no
    // panel and does not use the ad up.
    ad->Show();
    h.Frames(1);
    EXPECT_EQ(*events, Events{"failed to show: the ad is not loaded"});
    EXPECT_FALSE(h.IsShown(platform::EmbeddedAdsService::kPanelName));

    // Cleared so that the lists below hold the second run alone.
    events->clear();
    ad->Load();
    h.Frames(1);
    ad->Show();
    h.Frames(1);
    EXPECT_TRUE(h.IsShown(std::string(platform::EmbeddedAdsService::kPanelName) + "/Card"));
    EXPECT_EQ(*events, (Events{"loaded", "opening"}));
    ASSERT_TRUE(h.Tap(std::string(platform::EmbeddedAdsService::kPanelName) + "/Card/CloseButton"));
    // Closed right after opening, the rewarded ad reports "closed" without a "reward" before it.
    EXPECT_EQ(*events, (Events{"loaded", "opening", "closed"}));
}

} // namespace
