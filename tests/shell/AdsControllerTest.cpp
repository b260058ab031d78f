/*
 * Drives the rewarded and the interstitial ad controllers through a test harness and checks which
 * results reach a caller, and when. In most tests a scripted ads service is installed first, then
 * the controller is put on a scene object and given two frames to load its ads. The script then
 * decides whether loads and shows succeed, fail or stay silent, and a test can also fire an ad's
 * events by hand. Rewarded results are collected in a list, so order and repeats count. The
 * interstitial tests move a device clock by hand and look at the show time kept in the store.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/UIBuilder.h"
#include "platform/Ads.h"
#include "shell/AdsController.h"
#include "shell/InterstitialAdsController.h"
#include "tests/support/Harness.h"

using namespace engine;
using pcw::AdsController;
using pcw::AdsResultType;
using pcw::InterstitialAdsController;
using platform::AdFormat;
using platform::ScriptedAds;
using testing_support::Harness;

namespace {

using Results = std::vector<AdsResultType>;
// A watched ad gives both results, first Completed for the reward and then Canceled for the close,
// so a lone Canceled means that nothing was earned.
constexpr AdsResultType kDone = AdsResultType::Completed;
constexpr AdsResultType kCanceled = AdsResultType::Canceled;

// The rewarded-ads controller on a scene object, with a scripted ads service.
class RewardedAdsTest : public ::testing::Test {
protected:
    // Set loadOutcome before calling this, since the first loads start in here. A show outcome can
    // still be chosen afterwards, up to the request.
    void StartController() {
        GameObject::Create("Ads")->AddComponent<AdsController>();
        h.Frames(2); // Start loads the slots; the loads answer a frame later
    }
    // A caller that lives on a scene object and records what it hears.
    GameObject* Caller(Results& into) {
        // The object passed to Show ties the result to its life: once it is destroyed, the
        // callback is no longer called. The list is captured by reference and must outlive the
        // wait.
        GameObject* o = GameObject::Create("Caller");
        AdsController::Show(o, [&into](AdsResultType r) { into.push_back(r); });
        return o;
    }

    // Must stay above ads, because members are built in order of declaration and the service is
    // installed on this harness's engine.
    Harness h;
    ScriptedAds& ads = platform::Ads::Install<ScriptedAds>(h.engine());
};

TEST(RewardedAdsResultTest, AWatchedAdAnswersCompletedThenCanceledAndAClosedOneCanceled) {
    struct Case {
        const char* name;
        ScriptedAds::ShowOutcome outcome;
        Results expected;
    };
    // The harness is built anew for each case, so the show and log counts below start from zero
    // both times.
    for (const Case& c : {Case{"watched", ScriptedAds::ShowOutcome::Completed, {kDone, kCanceled}},
                          Case{"closed early", ScriptedAds::ShowOutcome::Canceled, {kCanceled}}}) {
        SCOPED_TRACE(c.name);
        Harness fresh;
        ScriptedAds& scripted = platform::Ads::Install<ScriptedAds>(fresh.engine());
        scripted.showOutcome = c.outcome;
        GameObject::Create("Ads")->AddComponent<AdsController>();
        fresh.Frames(2);
        Results got;
        GameObject* caller = GameObject::Create("Caller");
        AdsController::Show(caller, [&got](AdsResultType r) { got.push_back(r); });
        fresh.Frames(2);
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(scripted.shows, 1);
        EXPECT_EQ(fresh.log().Count("[ADS CONTROLLER] Loaded module exists!"), 1u);
        // Nothing more arrives later, not even at the time-out.
        fresh.Advance(AdsController::ResultTimeoutSeconds + 1);
        // The list is compared again after the time-out has passed: a finished request must have
        // ended its wait, or a second Canceled would turn up here.
        EXPECT_EQ(got, c.expected);
    }
}

// The two steps add up to one second past the limit, the first stopping one second short of it, so
// the answer must fall between them.
TEST_F(RewardedAdsTest, AnAdThatNeverAnswersTimesOutAsCanceled) {
    ads.showOutcome = ScriptedAds::ShowOutcome::Silence;
    StartController();
    Results got;
    Caller(got);
    h.Advance(AdsController::ResultTimeoutSeconds - 1);
    EXPECT_TRUE(got.empty()) << "still waiting";
    h.Advance(2);
    EXPECT_EQ(got, (Results{kCanceled}));
    EXPECT_EQ(h.log().Count("No answer from the ad in time"), 1u);
}

TEST_F(RewardedAdsTest, WithNoAdLoadedTheLastSlotLoadsAndShowsAsSoonAsItArrives) {
    // With silent loads the four slots begin loading and never finish, so the request finds
    // nothing to show.
    ads.loadOutcome = ScriptedAds::LoadOutcome::Silence;
    StartController();
    Results got;
    Caller(got);
    EXPECT_EQ(h.log().Count("[ADS CONTROLLER] Loaded module NOT exists!"), 1u);
    auto rewarded = ads.AdsOf(AdFormat::Rewarded);
    // An ASSERT, because the lines below use the last entry. The request loads the fourth slot
    // again, which adds a fifth ad object to the four from the start.
    ASSERT_EQ(rewarded.size(), 5u) << "four slots, then the fourth again";
    // Only this newest load answers, and the waiting request is shown from it without being made
    // again.
    rewarded.back()->FireLoaded();
    h.Frames(2);
    EXPECT_EQ(rewarded.back()->timesShown(), 1);
    EXPECT_EQ(got, (Results{kDone, kCanceled}));
}

// The loads at the start fail as well, but nobody waits for those. The one begun by the request
// fails a frame later, and its caller hears Canceled then instead of waiting for the time-out.
TEST_F(RewardedAdsTest, ALoadThatFailsAnswersTheWaitingCallerAtOnce) {
    ads.loadOutcome = ScriptedAds::LoadOutcome::Fail;
    StartController();
    Results got;
    Caller(got);
    h.Frames(2);
    EXPECT_EQ(got, (Results{kCanceled}));
}

TEST_F(RewardedAdsTest, ASecondRequestAnswersTheFirstAndEachAdReachesOnlyItsOwnCaller) {
    StartController();
    // One outcome for each show, used in order: the first ad stays silent and the second is
    // watched to its end.
    ads.showScript = {ScriptedAds::ShowOutcome::Silence, ScriptedAds::ShowOutcome::Completed};
    Results first, second;
    Caller(first);
    h.Frames(2); // the first ad is on screen and says nothing
    auto firstAd = ads.AdsOf(AdFormat::Rewarded)[0];
    ASSERT_EQ(firstAd->timesShown(), 1);

    Caller(second);
    // No frame has passed since the second request, so the first caller is answered from within
    // that call.
    EXPECT_EQ(first, (Results{kCanceled})) << "the first caller is not left waiting";
    h.Frames(2);
    EXPECT_EQ(second, (Results{kDone, kCanceled}));

    // The first ad answers late: it reaches nobody else.
    firstAd->FireReward();
    // Both of the first ad's events come after its request was closed. Were they matched to
    // whichever request is current, the second caller would be paid twice.
    firstAd->FireClosed();
    EXPECT_EQ(first, (Results{kCanceled}));
    EXPECT_EQ(second, (Results{kDone, kCanceled}));
}

// Only one request can wait at a time. The newer one takes the place and the older is canceled on
// the spot, so the ad that arrives later pays the second caller alone.
TEST_F(RewardedAdsTest, TwoRequestsBeforeAnyAdLoadsLeaveNobodyWaiting) {
    ads.loadOutcome = ScriptedAds::LoadOutcome::Silence;
    StartController();
    Results first, second;
    Caller(first);
    Caller(second);
    EXPECT_EQ(first, (Results{kCanceled}));
    auto rewarded = ads.AdsOf(AdFormat::Rewarded);
    rewarded.back()->FireLoaded();
    h.Frames(2);
    EXPECT_EQ(first, (Results{kCanceled}));
    EXPECT_EQ(second, (Results{kDone, kCanceled}));
}

TEST_F(RewardedAdsTest, AResultForACallerThatIsGoneIsDropped) {
    StartController();
    Results got;
    GameObject* caller = Caller(got);
    // Destroyed before the ad has sent an event. The list stays empty, without even a Canceled,
    // since the object the callback belonged to is gone.
    DestroyImmediate(caller);
    h.Frames(2);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(ads.shows, 1) << "the ad itself still ran";
}

TEST_F(RewardedAdsTest, ASlotReloadsAtTheRewardWhileTheShownAdIsStillOnScreen) {
    ads.showOutcome = ScriptedAds::ShowOutcome::Silence;
    StartController();
    // Counted after the start, so that only loads caused by this one show are measured.
    const int loadsBefore = ads.loads;
    Results got;
    Caller(got);
    auto shown = ads.AdsOf(AdFormat::Rewarded)[0];
    h.Frames(1); // shown; its events come next frame
    shown->FireReward();
    EXPECT_EQ(ads.loads, loadsBefore + 1) << "a new load started at the reward";
    // No frame passes between reward and close, so the load begun at the reward can't have
    // answered yet. The slot still has no ad at the close and loads once more.
    shown->FireClosed();
    EXPECT_EQ(ads.loads, loadsBefore + 2) << "and again at the close, that load not having finished";
    EXPECT_EQ(got, (Results{kDone, kCanceled}));
}

// No scripted service is installed here, so the harness's own embedded one runs and draws a real
// card. Its countdown is followed in harness time, and Show is called without an owner object.
TEST(DefaultAdsTest, TheSponsoredBreakPaysAfterItsCountdownAndNotWhenClosedEarly) {
    for (bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "closed early" : "watched");
        Harness h;
        GameObject::Create("Ads")->AddComponent<AdsController>();
        h.Frames(2);
        Results got;
        AdsController::Show([&got](AdsResultType r) { got.push_back(r); });
        h.Frames(1);
        const std::string panel = platform::EmbeddedAdsService::kPanelName;
        ASSERT_TRUE(h.IsShown(panel + "/Card"));
        EXPECT_EQ(h.TextOf(panel + "/Card/Countdown"), "Reward in 5 s");
        if (closeEarly) {
            h.Advance(1);
            // The result is there straight after the tap, without a further frame; only the card
            // needs the next frame to go away.
            ASSERT_TRUE(h.Tap(panel + "/Card/CloseButton"));
            EXPECT_EQ(got, (Results{kCanceled}));
        } else {
            // Just past the five seconds, which gives both results in one go: the reward and then
            // the close.
            h.Advance(5.1);
            EXPECT_EQ(got, (Results{kDone, kCanceled}));
        }
        h.Frames(1);
        EXPECT_FALSE(h.IsShown(panel + "/Card"));
    }
}

// ---------------------------------------------------------------- interstitial

class InterstitialTest : public ::testing::Test {
protected:
    // The scripted service is already in place when this body runs, because the members below are
    // built first. The controller therefore makes its first load from it.
    InterstitialTest() {
        // A whole second, as the stored time keeps it.
        h.deviceClock().Set(DeviceClock::TimePoint(std::chrono::seconds(1'767'225'600)));
        GameObject::Create("Interstitial")->AddComponent<InterstitialAdsController>();
        h.Frames(2);
    }
    std::string Stored() { return h.engine().store().GetString(InterstitialAdsController::kShowTimeKey); }

    Harness h;
    ScriptedAds& ads = platform::Ads::Install<ScriptedAds>(h.engine());
};

// The limit is inclusive: at 2:59 the request is dropped, and one second later, at exactly 3:00,
// it is shown. The dropped request leaves the stored time alone, so the wait counts from the last
// ad shown and not from the last one asked for.
TEST_F(InterstitialTest, OneIsSkippedAt2m59AfterTheLastAndShownAt3m) {
    InterstitialAdsController::Show();
    EXPECT_EQ(ads.shows, 1) << "the first one is never held back";
    h.Frames(2); // closed, and a fresh one loaded
    const std::string first = Stored();
    EXPECT_EQ(InterstitialAdsController::ParseShowTime(first, Culture::Invariant()), h.deviceClock().Now());

    h.deviceClock().Advance(std::chrono::minutes(2) + std::chrono::seconds(59));
    InterstitialAdsController::Show();
    EXPECT_EQ(ads.shows, 1);
    EXPECT_EQ(Stored(), first);

    h.deviceClock().Advance(std::chrono::seconds(1));
    InterstitialAdsController::Show();
    EXPECT_EQ(ads.shows, 2);
    EXPECT_EQ(InterstitialAdsController::ParseShowTime(Stored(), Culture::Invariant()),
              h.deviceClock().Now());
}

TEST_F(InterstitialTest, WithNoneLoadedNothingShowsAndTheTimeStaysSoTheNextMayShowAtOnce) {
    InterstitialAdsController::Show();
    // Changed after the first show but before the frames that close it, so that the first ad loads
    // normally and only its replacement stays silent.
    ads.loadOutcome = ScriptedAds::LoadOutcome::Silence;
    h.Frames(2); // closed; the fresh load stays silent
    // Well past the three minutes, so the missing ad is the only thing that can hold the next show
    // back.
    h.deviceClock().Advance(std::chrono::minutes(5));
    const std::string before = Stored();
    const int loadsBefore = ads.loads;
    InterstitialAdsController::Show();
    EXPECT_EQ(ads.shows, 1);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(ads.loads, loadsBefore) << "Show starts no load";

    ads.AdsOf(AdFormat::Interstitial).back()->FireLoaded();
    // The clock hasn't moved since the request that found nothing. Had that one stored its time,
    // this one would be held back for three minutes.
    InterstitialAdsController::Show();
    EXPECT_EQ(ads.shows, 2);
}

// A broken value must not block ads for good: it is logged, treated as if no ad had been shown,
// and replaced by the time of this show. The T looked for below is what divides date and time in
// ISO 8601.
TEST_F(InterstitialTest, AnUnreadableStoredTimeCountsAsAbsentAndIsWrittenAgainInIso8601) {
    h.engine().store().SetString(InterstitialAdsController::kShowTimeKey, "yesterday-ish");
    InterstitialAdsController::Show();
    EXPECT_EQ(ads.shows, 1);
    EXPECT_NE(Stored().find('T'), std::string::npos) << Stored();
    EXPECT_EQ(h.log().Count("does not read; counted as absent"), 1u);
}

TEST(InterstitialTimeTest, StoredTimesReadInIso8601AndInTheOlderCultureTexts) {
    // 2026-03-01 10:15:30 on this machine's clock.
    std::tm local{};
    // The struct counts years from 1900 and months from 0, so 2 is March. The -1 further down
    // leaves it to the library to find out whether summer time applies.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 1;
    local.tm_hour = 10;
    local.tm_min = 15;
    local.tm_sec = 30;
    local.tm_isdst = -1;
    const auto expected = DeviceClock::TimePoint(std::chrono::seconds(std::mktime(&local)));

    struct Case {
        const char* culture;
        std::string text;
    };
    for (const Case& c : {Case{"", InterstitialAdsController::FormatShowTime(expected)},
                          Case{"", "03/01/2026 10:15:30"}, Case{"en-US", "3/1/2026 10:15:30 AM"},
                          Case{"de-DE", "01.03.2026 10:15:30"}, Case{"ru-RU", "01.03.2026 10:15:30"},
                          // Written under the invariant culture, read on a device now in another.
                          Case{"de-DE", "03/01/2026 10:15:30"}}) {
        SCOPED_TRACE(c.text);
        Culture culture = *Culture::Find(c.culture);
        // The last case is the ambiguous one: read day first, 03/01/2026 would be 3 January, but
        // it must come out as 1 March whatever the device's present culture.
        EXPECT_EQ(InterstitialAdsController::ParseShowTime(c.text, culture), expected);
    }
    const auto pm = InterstitialAdsController::ParseShowTime("3/1/2026 10:15:30 PM", *Culture::Find("en-US"));
    ASSERT_TRUE(pm);
    // 10:15:30 PM is 22:15:30, twelve hours after the morning time, so the PM mark must not be
    // skipped over.
    EXPECT_EQ(*pm - expected, std::chrono::hours(12));
    // In turn: nothing at all, a month and day that don't exist, a date without a time, text left
    // over after a full match, and bytes that aren't valid UTF-8.
    for (const char* bad : {"", "13/45/2026 10:15:30", "03/01/2026", "03/01/2026 10:15:30 extra", "\xff\xfe"})
        EXPECT_FALSE(InterstitialAdsController::ParseShowTime(bad, Culture::Invariant())) << bad;
}

} // namespace
