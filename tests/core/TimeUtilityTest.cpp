/*
 * Steps a Harness through game time and records when callbacks given to TimeUtility run. Delays
 * fire once and intervals repeat until stopped; a delay tied to an owner is dropped with that
 * owner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/TimeUtility.h"
#include "engine/Engine.h"
#include "tests/support/Harness.h"

using namespace pcw;
using testing_support::Harness;

namespace {

TEST(TimeUtilityTest, DelayOfZeroOrLessRunsNextFrameNeverInsideTheCall) {
    Harness h;
    for (float t : {0.0f, -1.0f}) {
        int runs = 0;
        TimeUtility::Delay(t, [&] { ++runs; });
        EXPECT_EQ(runs, 0);
        h.Frames(1);
        EXPECT_EQ(runs, 1) << "time " << t;
        h.Frames(3);
        EXPECT_EQ(runs, 1);
    }
}

TEST(TimeUtilityTest, DelayWaitsGameTime) {
    Harness h;
    long long frame = -1;
    TimeUtility::Delay(0.5f, [&] { frame = h.engine().time().frameCount; });
    h.Advance(1.0);
    // Half a second lands on frame 30, so the harness steps 60 frames per second. A callback that
    // did not run would leave -1.
    EXPECT_EQ(frame, 30);
}

TEST(TimeUtilityTest, IntervalRunsNearEachMultipleAndLatenessAddsUp) {
    Harness h;
    std::vector<double> at;
    TimeUtility::Interval(1.0f, [&] { at.push_back(h.engine().time().time); });
    h.Advance(3.5);
    ASSERT_EQ(at.size(), 3u);
    for (size_t i = 0; i < at.size(); ++i) {
        // Calls may be late but not early: the second must fall between 2.0 and 2.1 seconds, with
        // 1e-6 for rounding.
        EXPECT_GE(at[i] + 1e-6, double(i + 1));
        EXPECT_LT(at[i], double(i + 1) + 0.1);
    }
    TimeUtility::StopAllDelays();
    h.Advance(2.0);
    EXPECT_EQ(at.size(), 3u) << "stopped intervals never run again";
}

TEST(TimeUtilityTest, SceneLoadKeepsRunDelaysAndOwnerDeathDropsItsOwn) {
    Harness h;
    auto& e = h.engine();
    e.scenes().Register(7, "Other", [](engine::Scene&) {});
    int runWide = 0, owned = 0;
    auto* owner = engine::GameObject::Create("Panel");
    // No owner is given, so the scene change must leave this one running.
    TimeUtility::Delay(0.5f, [&] { ++runWide; });
    TimeUtility::Delay(
        0.5f, [&] { ++owned; }, engine::Ref<engine::Object>(owner));
    e.LoadScene(7); // destroys the panel
    h.Advance(1.0);
    EXPECT_EQ(runWide, 1);
    EXPECT_EQ(owned, 0);
}

} // namespace
