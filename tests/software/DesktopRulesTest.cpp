// The desktop's rules as tables: frame rate and video speed, the counter, wallpapers, the cleaner's
// text, the benchmark's figures and the install's traces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "software/DesktopRules.h"

namespace pcw {
namespace {

// The cases pin one formula: the CPU, video card and RAM scores are added, multiplied by the
// game's multiplier, lowered by 10 per virus and kept between 5 and 1000. The weak PC gives 300 x
// 0.2 - 2 x 10 = 40; with 30 viruses the result would be -240, so 5 remains. The video speed is
// the rate over 60 and at most 1, so 40 plays at two thirds and 75 at normal speed.
TEST(DesktopRules, FrameRateAndVideoSpeedOfAStrongAWeakAndAnInfectedPC) {
    struct Case {
        const char* name;
        PCEvaluation e;
        float multiplier;
        int viruses;
        float fps, speed;
    };
    const Case cases[] = {
        {"strong: clamped to 1000", {0, 6000, 1000, 5000, 0, 0, 0, 0}, 0.2f, 0, 1000, 1},
        {"weak: 300 x 0.2 - 2 viruses", {0, 100, 100, 100, 0, 0, 0, 0}, 0.2f, 2, 40, 40.0f / 60},
        {"infected: clamped to 5", {0, 100, 100, 100, 0, 0, 0, 0}, 0.2f, 30, 5, 5.0f / 60},
        {"75 plays at normal speed", {0, 200, 50, 125, 0, 0, 0, 0}, 0.2f, 0, 75, 1},
        {"no entry: multiplier 0", {0, 900, 900, 900, 0, 0, 0, 0}, 0, 0, 5, 5.0f / 60},
    };
    for (const Case& c : cases) {
        const float fps = GameFPS(c.e, c.multiplier, c.viruses);
        EXPECT_FLOAT_EQ(fps, c.fps) << c.name;
        EXPECT_FLOAT_EQ(VideoSpeed(fps), c.speed) << c.name;
    }
    // Only the CPU, video card and RAM count.
    EXPECT_FLOAT_EQ(GameFPS({1e6f, 100, 100, 100, 1e6f, 1e6f, 1e6f, 1e6f}, 0.2f, 0), 60);
}

// The target is capped at the monitor's limit before r is added: 75 on a limit of 60 with r = -1
// gives 59, where capping last would give 60. 37.5 - 3 = 34.5 is shown as 34.
TEST(DesktopRules, TheCounterNeverPassesTheMonitorAndCutsTowardZero) {
    struct Case {
        float target;
        int limit, r;
        const char* text;
    };
    const Case cases[] = {{40, 60, -3, "37"}, {40, 60, 2, "42"},    {75, 60, -1, "59"},
                          {75, 60, 0, "60"},  {60, 60, 0, "60"},    {37.5f, 60, -3, "34"},
                          {5, 60, -3, "2"},   {144, 144, -1, "143"}};
    for (const Case& c : cases)
        EXPECT_EQ(CounterText(CounterFPS(c.target, c.limit, c.r)), c.text) << c.target << " " << c.r;
}

// Ids run from 0, the system's own wallpaper, to n, the last custom one, so a step wraps over n +
// 1 places. An id outside that range counts as 0 before the step is taken: 9 of 5 goes to 1
// forward and to 5 back.
TEST(DesktopRules, WallpapersWrapAroundAndAnIdPastTheCustomOnesIsTheSystemsOwn) {
    struct Case {
        int id, n, step, next;
    };
    const Case cases[] = {{0, 5, -1, 5}, {5, 5, 1, 0}, {2, 5, 1, 3},  {3, 5, -1, 2}, {0, 0, 1, 0},
                          {0, 0, -1, 0}, {9, 5, 1, 1}, {9, 5, -1, 5}, {-4, 5, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(StepWallpaper(c.id, c.n, c.step), c.next) << c.id << " of " << c.n << " by " << c.step;
    EXPECT_EQ(WallpaperIndex(9, 5), 0);
    EXPECT_EQ(WallpaperIndex(5, 5), 5);
}

TEST(DesktopRules, TheCleanersTextReplacesTheTemplatesSizeLiterally) {
    EXPECT_EQ(TrashSizeText("Found 560MB of junk", 1), "Found 1MB of junk");
    EXPECT_EQ(TrashSizeText("Found 560MB of junk", 1234567), "Found 1234567MB of junk");
    EXPECT_EQ(TrashSizeText("560MB gefunden", 249), "249MB gefunden");
    EXPECT_EQ(TrashSizeText("no mark", 5), "no mark");
}

// The eight scores total 285.8, so the sum shows 285, while the truncated parts add up to only
// 280. The -0.5 has to show as 0; rounding down would make it -1.
TEST(DesktopRules, BenchmarkFiguresAreTruncatedAndTheSumTruncatesTheFloatSum) {
    const PCEvaluation e{10.9f, 20.9f, 30.9f, 40.9f, 50.9f, 60.9f, 70.9f, -0.5f};
    const BenchmarkFigures f = FiguresOf(e);
    const long long expected[] = {10, 20, 30, 40, 50, 60, 70, 0};
    long long shown = 0;
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(f.parts[i], expected[i]) << kBenchmarkParts[i];
        shown += f.parts[i];
    }
    EXPECT_EQ(f.summ, static_cast<long long>(std::trunc(e.GetSumm())));
    EXPECT_GT(f.summ, shown) << "the sum of the float scores passes the sum of the shown ones";
}

// The first argument decides on the virus and the second is the junk in megabytes. Passing both in
// lets the rule be checked without a random draw.
TEST(DesktopRules, AnInstallLeavesAVirusOnlyOnAThreeAndAtMost249Megabytes) {
    EXPECT_EQ(TracesFor(1, 0).viruses, 0);
    EXPECT_EQ(TracesFor(2, 0).viruses, 0);
    EXPECT_EQ(TracesFor(3, 249).viruses, 1);
    EXPECT_EQ(TracesFor(3, 249).trash, 249);
}

// Both antivirus names share one window, and a name the rule does not know gives None instead of
// counting as a game.
TEST(DesktopRules, EveryTileNameOpensItsWindow) {
    EXPECT_EQ(WindowFor("DRIVERPACK"), ProgramWindow::DriverPack);
    EXPECT_EQ(WindowFor("CCLEANER"), ProgramWindow::Cleaner);
    EXPECT_EQ(WindowFor("ESET"), ProgramWindow::Antivirus);
    EXPECT_EQ(WindowFor("AVAST"), ProgramWindow::Antivirus);
    EXPECT_EQ(WindowFor("GEEKBENCH"), ProgramWindow::Benchmark);
    EXPECT_EQ(WindowFor("WALL"), ProgramWindow::Wallpapers);
    EXPECT_EQ(WindowFor("CHROME"), ProgramWindow::Browser);
    for (const char* game : {"GTAV", "FORTNITE", "CSGO", "MINECRAFT", "COD4", "DOTA2", "GTASA", "PORTAL2",
                             "PUBG", "SUPERMARIO64", "WITCHER3", "WOT", "VALORANT"})
        EXPECT_EQ(WindowFor(game), ProgramWindow::Game) << game;
    EXPECT_EQ(WindowFor("NOTEPAD"), ProgramWindow::None);
}

} // namespace
} // namespace pcw
