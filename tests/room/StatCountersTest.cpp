/*
 * Checks how the counters in the room follow the player's record, first through the function that
 * computes one step and then in a running room. A test changes the record, and the shown values
 * move toward it frame by frame until they are equal. On the way a counter shows an extra panel
 * and, when it rises, sends out icons taken from a pool. Further tests cover the level-up panel,
 * the information panel, which reads the record directly, and the width the counters need for
 * large amounts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "player/CommandRunner.h"
#include "room/VisualStatsController.h"
#include "shell/GameController.h"
#include "tests/room/RoomTestSupport.h"

namespace pcw {
namespace {

// A step of 50/60 is about 0.83. Whole counters round away from where they start: 0 + 0.83 becomes
// 1, 100 - 0.83 becomes 99 and 10 + 2.5 becomes 13. The target caps the result, so 10 stops at
// 10.5 and not 11. Money is not rounded but is capped too: 499.5 + 0.83 would pass 500 and gives
// 500.
TEST(CounterStepTest, ACounterMovesByItsStepAndLandsOnItsTarget) {
    struct Case {
        const char* name;
        double shown, target, step;
        // True for counters that move in whole units, false for money, which moves by the bare
        // step.
        bool whole;
        double expected;
    } cases[] = {
        {"whole counters climb a unit when the step is smaller", 0, 100, 50.0 / 60, true, 1},
        {"and fall a unit too", 100, 0, 50.0 / 60, true, 99},
        {"a large step climbs to the next whole number", 10, 100, 2.5, true, 13},
        {"a fractional target is met, not passed", 10, 10.5, 50.0 / 60, true, 10.5},
        {"the last whole unit lands on the target", 99, 100, 50.0 / 60, true, 100},
        {"money moves by the step", 0, 500, 50.0 / 60, false, 50.0 / 60},
        {"a gap smaller than the step closes at once", 499.5, 500, 50.0 / 60, false, 500},
        {"the smallest bitcoin gain arrives in one frame", 0, 0.00001, 0.1 / 60, false, 0.00001},
        {"money falls by the step", 5, 2, 0.5, false, 4.5},
        {"a fall smaller than the step closes at once", 1, 0.5, 0.8, false, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(VisualStatsController::NextShownValue(c.shown, c.target, c.step, c.whole),
                         c.expected);
    }
}

struct CountersTest : room_test::RoomFixture {
    // The dollars are set before the room opens, so the counters start at 100 instead of climbing
    // there during the tests.
    CountersTest() {
        user().currency->USD(100);
        OpenRoom();
        counters = h.Find("Canvas/Stats")->GetComponent<VisualStatsController>();
    }
    // Frames until the counter shows its record value (at most limit).
    template <class Shown, class Target> int FramesUntil(Shown shown, Target target, int limit = 2000) {
        int frames = 0;
        // Exact equality can end the loop because a counter lands on its target. It is checked
        // before each frame, so a counter already there gives 0. The limit stops a counter that
        // never arrives from hanging the test.
        while (shown() != target() && frames < limit) {
            h.Frames(1);
            ++frames;
        }
        return frames;
    }
    VisualStatsController* counters = nullptr;
};

// Opening the room is not a gain: the values appear at once, with no icons and no extra panel. The
// texts also fix the formats: no decimals for reputation and experience, two for dollars and five
// for bitcoin.
TEST_F(CountersTest, TheCountersStartAtTheRecordAndShowItsValues) {
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(h.TextOf("Canvas/Stats/ReputationCounter/Value"), "100");
    EXPECT_EQ(h.TextOf("Canvas/Stats/ExperienceCounter/Value"), "0");
    EXPECT_EQ(h.TextOf("Canvas/Stats/DollarsCounter/Value"), "100.00");
    EXPECT_EQ(h.TextOf("Canvas/Stats/BitcoinCounter/Value"), "0.00000");
    EXPECT_EQ(counters->iconsSpawned(), 0);
    EXPECT_FALSE(h.IsShown("Canvas/Stats/ReputationCounter/ExtraPanel"));
}

TEST_F(CountersTest, AGainOf100ReputationClimbsOneUnitAndOneIconAFrameThenHidesTheExtraPanel) {
    user().stats->reputation += 100;
    // At 50 a second a frame is worth only 0.83, but a whole counter moves at least one unit, so
    // 100 units take 100 frames, about 1.7 s instead of 2.
    const int frames =
        FramesUntil([&] { return counters->activeREP; }, [&] { return user().stats->reputation; });
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(counters->iconsSpawned(), 100);
    EXPECT_EQ(h.TextOf("Canvas/Stats/ReputationCounter/Value"), "200");
    const std::string extra = "Canvas/Stats/ReputationCounter/ExtraPanel";
    EXPECT_TRUE(h.IsShown(extra));
    // The two waits put the hiding between 1.9 s and 2.4 s after the counter has arrived.
    h.Advance(1.9);
    EXPECT_TRUE(h.IsShown(extra));
    h.Advance(0.5);
    EXPECT_FALSE(h.IsShown(extra));
    const auto clips = h.ClipsPlayed(extra);
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips.back(), VisualStatsController::kExtraPanelClip);
    // The other counters did not move.
    EXPECT_EQ(h.TextOf("Canvas/Stats/DollarsCounter/Value"), "100.00");
    // A counter that has not moved has no extra panel to be found.
    EXPECT_FALSE(h.Find("Canvas/Stats/DollarsCounter/ExtraPanel"));
}

TEST_F(CountersTest, IconsComeFromAPoolThatTheNextClimbUsesAgain) {
    user().stats->reputation += 100;
    FramesUntil([&] { return counters->activeREP; }, [&] { return user().stats->reputation; });
    h.Advance(3); // every icon has glided and hidden
    // 100 icons were sent out but fewer were made, so some came back to the pool during the climb.
    // After the wait none is in flight, which is why the pool must hold as many as were made.
    const int made = counters->iconsMade();
    EXPECT_LT(made, 100) << "icons are reused while the counter still climbs";
    EXPECT_EQ(counters->iconsPooled(), made);

    // The second climb is shorter than the first, so it never needs more icons at once than the
    // pool has. The number sent out grows to 100 + 30 = 130 while the number made stays the same.
    user().stats->reputation += 30;
    FramesUntil([&] { return counters->activeREP; }, [&] { return user().stats->reputation; });
    EXPECT_EQ(counters->iconsSpawned(), 130);
    EXPECT_EQ(counters->iconsMade(), made);
}

// The cases share one record and run in order, each starting where the last one ended: dollars go
// from 100 to 600 and then to 590.5. Reordering them changes the expected frame counts.
TEST_F(CountersTest, EveryCounterReachesItsTargetRisingFallingOrFractional) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> arrived;
        // Dollars get a range because adding 50/60 repeatedly in floating point may end a frame
        // off the 600 expected. Falling by 9.5 takes 9.5 / 0.83 = 11.4, so 12 frames. Experience
        // takes ten whole units and then the last half, 11 frames.
        int minFrames, maxFrames;
        const char* panel;
        bool rises;
    } cases[] = {
        {"500 dollars at 50 a second take 10 seconds", [&] { user().currency->USD(600); },
         [&] { return counters->activeUSD == user().currency->USD(); }, 599, 601,
         "Canvas/Stats/DollarsCounter/ExtraPanel", true},
        {"0.00001 bitcoin arrive in one frame", [&] { user().currency->BTC(0.00001); },
         [&] { return counters->activeBTC == user().currency->BTC(); }, 1, 1,
         "Canvas/Stats/BitcoinCounter/ExtraPanel", true},
        {"spent reputation counts down", [&] { user().stats->reputation -= 40; },
         [&] { return counters->activeREP == user().stats->reputation; }, 40, 40,
         "Canvas/Stats/ReputationCounter/ExtraPanel", false},
        {"spent dollars count down", [&] { user().currency->USD(590.5); },
         [&] { return counters->activeUSD == user().currency->USD(); }, 12, 13,
         "Canvas/Stats/DollarsCounter/ExtraPanel", false},
        {"a fractional experience is met", [&] { user().stats->exp = 10.5f; },
         [&] { return counters->activeEXP == user().stats->EXP(); }, 11, 11,
         "Canvas/Stats/ExperienceCounter/ExtraPanel", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int spawnedBefore = counters->iconsSpawned();
        c.change();
        int frames = 0;
        // A counter that never arrives stops at 2000 frames and then fails the upper bound below.
        while (!c.arrived() && frames < 2000) {
            h.Frames(1);
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_TRUE(h.IsShown(c.panel));
        // Longer than the time the extra panel stays up after arrival, so it is hidden before the
        // next case looks at it.
        h.Advance(2.5);
        EXPECT_FALSE(h.IsShown(c.panel)) << "the extra panel hides once the counter arrived";
        if (!c.rises) {
            EXPECT_EQ(counters->iconsSpawned(), spawnedBefore) << "a falling counter flies no icons";
        }
    }
    // The counter itself rests at 10.5; only its text is rounded, and the half goes up.
    EXPECT_EQ(h.TextOf("Canvas/Stats/ExperienceCounter/Value"), "11");
    EXPECT_EQ(h.TextOf("Canvas/Stats/DollarsCounter/Value"), "590.50");
    EXPECT_EQ(h.TextOf("Canvas/Stats/BitcoinCounter/Value"), "0.00001");
}

// 1000 experience is the first threshold. The rewards are added to what the player had: 100 + 100
// reputation, 100 + 200 dollars and 0 + 0.03 bitcoin, which are the balances the counters show at
// the end.
TEST_F(CountersTest, AGainAcrossTheThresholdOpensTheLevelUpPanelWithTheCompletedLevelsRewards) {
    CommandRunner::Current().Run(InlineCommand("Experience", {}, [](User& u) { u.stats->EXP(1000); }));
    h.Frames(2);
    const std::string panel = "Canvas/LevelUpPanel";
    ASSERT_TRUE(h.IsShown(panel));
    EXPECT_EQ(h.TextOf(panel + "/Window/OldLevel/LevelName"), "NOVICE");
    EXPECT_EQ(h.TextOf(panel + "/Window/NewLevel/LevelName"), "TALENTED");
    EXPECT_EQ(h.Find(panel + "/Window/OldLevel")->GetComponent<engine::Image>()->color,
              GameController::UserLevelColor(0));
    EXPECT_EQ(h.Find(panel + "/Window/NewLevel")->GetComponent<engine::Image>()->color,
              GameController::UserLevelColor(1));
    EXPECT_EQ(h.TextOf(panel + "/Window/REP/Value"), "100");
    EXPECT_EQ(h.TextOf(panel + "/Window/USD/Value"), "200.00");
    EXPECT_EQ(h.TextOf(panel + "/Window/BTC/Value"), "0.03000");
    // The confetti hangs under the camera target and not under the panel, so its removal on
    // closing is checked separately.
    EXPECT_TRUE(h.Find("Camera Target/ConfettiPack"));

    ASSERT_TRUE(h.Tap(panel + "/Window/CloseButton"));
    h.Advance(0.5);
    EXPECT_FALSE(h.Find(panel));
    // The slowest climb is the dollars: 200 at 50 a second takes 4 s, well within the wait.
    EXPECT_FALSE(h.Find("Camera Target/ConfettiPack"));
    // Meanwhile the counters climb to the rewarded balances.
    h.Advance(10);
    EXPECT_EQ(h.TextOf("Canvas/Stats/ReputationCounter/Value"), "200");
    EXPECT_EQ(h.TextOf("Canvas/Stats/DollarsCounter/Value"), "300.00");
    EXPECT_EQ(h.TextOf("Canvas/Stats/BitcoinCounter/Value"), "0.03000");
}

TEST_F(CountersTest, TheInformationPanelShowsTheRecordAsPlainText) {
    user().stats->exp = 500;
    user().stats->reputation = 321;
    user().currency->USD(12.5);
    user().currency->BTC(0.012);
    // Tapped right after the record changed, with no time for the counters to move. The panel
    // showing 321 therefore proves that it reads the record and not the shown counter values.
    ASSERT_TRUE(h.Tap("Canvas/Stats/InfoButton"));
    const std::string panel = "Canvas/InformationPanel/Window";
    ASSERT_TRUE(h.IsShown(panel));
    EXPECT_EQ(h.TextOf(panel + "/UserLevel/LevelName"), "NOVICE");
    EXPECT_EQ(h.TextOf(panel + "/Reputation/Value"), "321");
    EXPECT_EQ(h.TextOf(panel + "/Experience/Value"), "500 / 1,000");
    // The indicator is the share of the level's threshold: 500 / 1,000 = 0.5.
    EXPECT_FLOAT_EQ(h.Find(panel + "/ExpIndicator")->GetComponent<engine::Slider>()->value(), 0.5f);
    EXPECT_EQ(h.TextOf(panel + "/Dollars/Value"), "$12.5");
    EXPECT_EQ(h.TextOf(panel + "/Bitcoin/Value"), "0.01200");
    ASSERT_TRUE(h.Tap(panel + "/CloseButton"));
    EXPECT_FALSE(h.IsShown(panel));
}

TEST_F(CountersTest, LargeAmountsShowTheirThousandsAndTheCountersWidenToFitThem) {
    // A record that arrives with large values is shown as it is.
    user().currency->USD(1234567.89);
    user().currency->BTC(12.5);
    user().stats->reputation = 25000;
    // Sets the shown values to the record by hand to skip the climb: 1.23 million dollars at 50 a
    // second would take almost seven hours.
    counters->activeUSD = user().currency->USD();
    counters->activeBTC = user().currency->BTC();
    counters->activeREP = user().stats->reputation;
    h.Frames(2);
    EXPECT_EQ(h.TextOf("Canvas/Stats/DollarsCounter/Value"), "1,234,567.89");
    EXPECT_EQ(h.TextOf("Canvas/Stats/BitcoinCounter/Value"), "12.50000");
    EXPECT_EQ(h.TextOf("Canvas/Stats/ReputationCounter/Value"), "25,000");
    // Measures the counter as laid out on the canvas, so the result includes any widening done in
    // the frames before.
    const auto width = [&](const char* counter) {
        return h.Find(std::string("Canvas/Stats/") + counter)
            ->GetComponent<engine::RectTransform>()
            ->WorldRect()
            .w;
    };
    EXPECT_FLOAT_EQ(width("ExperienceCounter"), VisualStatsController::kCounterWidth) << "a small value";
    const float dollars = width("DollarsCounter");
    EXPECT_GT(dollars, VisualStatsController::kCounterWidth);
    // At size 32 a digit needs 22.4 and a mark 12.16, so the text needs 9 * 22.4 + 3 * 12.16 =
    // 238.08 between the left and right margins checked next.
    EXPECT_FLOAT_EQ(dollars, VisualStatsController::CounterWidth("1,234,567.89", 32));
    // Each bold digit takes about 0.7 of the font size, a comma or point 0.38: the value's box holds
    // the nine digits and three marks at full size.
    EXPECT_GE(dollars - VisualStatsController::kCounterValueLeft - VisualStatsController::kCounterValueRight,
              9 * 0.7f * 32 + 3 * 0.38f * 32);
    // The row still ends before the settings button.
    const engine::CanvasRect info =
        h.Find("Canvas/Stats/InfoButton")->GetComponent<engine::RectTransform>()->WorldRect();
    const engine::CanvasRect settings =
        h.Find("Canvas/SettingsButton")->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_LT(info.x + info.w, settings.x);
}

} // namespace
} // namespace pcw
