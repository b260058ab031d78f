/*
 * Checks the network clock that the hub keeps. A load asks the time addresses in turn until one
 * gives a readable answer, the answer sets the clock, and a ticker then adds one second per real
 * second; the next load is planned 45 game seconds later. The tests script the replies and step
 * the frames themselves, so they need neither a network nor real waiting. Most expectations rest
 * on two things: the clock's reading and the list of addresses asked so far.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/GameDateTime.h"
#include "engine/Engine.h"
#include "platform/CloudDatabase.h"
#include "platform/Http.h"
#include "player/DataBaseController.h"
#include "tests/player/PlayerTestSupport.h"

namespace pcw {
namespace {

const std::string kA = "https://time.test/a";
const std::string kB = "https://time.test/b";

// Gives a time on 10 May 2019, the day used in the scripted replies. The result of FromParts is
// dereferenced unchecked, so the parts must form a real time.
DateTime At(int h, int m, int s) {
    return *DateTime::FromParts(2019, 5, 10, h, m, s);
}

struct ClockTest : player_test::HubFixture {
    // Shared with the hub, so a test can change the replies after the start and read which
    // addresses were asked. A test that replaces the client must do so before StartHub, which
    // hands over the current one.
    std::shared_ptr<platform::ScriptedHttpClient> http = std::make_shared<platform::ScriptedHttpClient>();

    void StartHub(std::vector<std::string> addresses = {kA, kB}) {
        DataBaseSettings s;
        s.timeServiceAddresses = std::move(addresses);
        s.hardwareController = [] { return std::optional<std::string>("{}"); };
        DataBaseServices services;
        services.cloud = platform::CloudDatabase::Create(std::make_shared<platform::CloudTree>());
        services.http = http;
        CreateDataBaseHub(std::move(s), std::move(services));
    }
    // Frames until the ticker runs (a few: the reply comes in a later frame).
    void UntilTicking() {
        // The limit of ten frames keeps a clock that never starts from looping forever. The
        // assertion then fails the test, but in a helper it returns only from the helper, so the
        // caller's next lines still run.
        for (int i = 0; i < 10 && !DataBaseController::TimeHandlerStarted(); ++i)
            h.Frames(1);
        ASSERT_TRUE(DataBaseController::TimeHandlerStarted());
    }
    DateTime Now() const { return DataBaseController::GetNetworkDateTime(); }
};

TEST_F(ClockTest, TheAnswerSetsTheClockAndItTicksOnceARealSecond) {
    http->Answer(kA, "2019-05-10-14-03-07");
    EXPECT_EQ(Now(), DateTime()) << "the smallest date-time before any load";
    StartHub();
    UntilTicking();
    EXPECT_EQ(Now(), At(14, 3, 8)) << "the first second is added at once";
    // At 60 frames to the second, 59 frames are just short of the next tick and the 60th completes
    // it.
    h.Frames(59);
    EXPECT_EQ(Now(), At(14, 3, 8));
    h.Frames(1); // one real second of fixed frames
    EXPECT_EQ(Now(), At(14, 3, 9));
    EXPECT_EQ(http->requested(), std::vector<std::string>{kA}) << "the second address is not asked";
}

TEST_F(ClockTest, TheTickerCountsRealTimeWhateverTheGameTimeScale) {
    http->Answer(kA, "2019-05-10-14-03-07");
    StartHub();
    UntilTicking();
    h.engine().SetTimeScale(0.25);
    const double start = h.engine().time().realtimeSinceStartup;
    const double gameStart = h.engine().time().time;
    // 120 frames are 2 real seconds but only 2 * 0.25 = 0.5 game seconds. The clock goes from
    // 14:03:08 to 14:03:10, so the ticker follows real time.
    h.Frames(120);
    EXPECT_NEAR(h.engine().time().realtimeSinceStartup - start, 2.0, 1e-9);
    EXPECT_NEAR(h.engine().time().time - gameStart, 0.5, 1e-6) << "game time ran slower";
    EXPECT_EQ(Now(), At(14, 3, 10));
}

TEST_F(ClockTest, AFailingOrUnreadableFirstAddressFallsToTheSecond) {
    struct Case {
        const char* what;
        bool failFirst;
        std::string firstBody;
    } cases[] = {{"request error", true, ""},
                 {"not a date", false, "<html>busy</html>"},
                 {"wrong form", false, "2019/05/10 14:03:07"}};
    for (const auto& c : cases) {
        // Each row gets a fresh engine and a new client, so the hub starts from nothing and the
        // list of requests begins empty.
        NewRun();
        http = std::make_shared<platform::ScriptedHttpClient>();
        if (c.failFirst)
            http->Fail(kA);
        else
            http->Answer(kA, c.firstBody);
        http->Answer(kB, "2019-05-10-14-03-07");
        StartHub();
        UntilTicking();
        EXPECT_EQ(Now(), At(14, 3, 8)) << c.what;
        EXPECT_EQ(http->requested(), (std::vector<std::string>{kA, kB})) << c.what;

        // The next load follows 45 game seconds later.
        h.Advance(44.5);
        EXPECT_EQ(http->requested().size(), 2u) << c.what;
        h.Advance(1.0);
        // At 45.5 seconds the second round has run. It begins at the first address again, which
        // still fails, so both are asked and 2 + 2 = 4.
        EXPECT_EQ(http->requested().size(), 4u) << c.what;
        for (auto* o : h.engine().FindAllWithTag("DataBase"))
            engine::DestroyImmediate(o);
    }
}

TEST_F(ClockTest, WhenEveryAddressFailsTheClockWaitsAndTriesAgain) {
    http->Fail(kA);
    http->Fail(kB);
    StartHub();
    h.Frames(10);
    EXPECT_FALSE(DataBaseController::TimeHandlerStarted());
    EXPECT_EQ(Now(), DateTime());
    EXPECT_EQ(http->requested().size(), 2u);

    // From here the first address answers, so the next round needs one request: 2 + 1 = 3.
    http->Answer(kA, "2019-05-10-14-03-07");
    h.Advance(46);
    EXPECT_EQ(http->requested().size(), 3u) << "a round of failures plans another";
    EXPECT_TRUE(DataBaseController::TimeHandlerStarted());
}

TEST_F(ClockTest, AReloadMovesTheClockButStartsNoSecondTicker) {
    int answers = 0;
    // The first load gets 14:03:07 and each later one 15:00:00, so a reading of 15:00 or later can
    // come only from the reload.
    http->AnswerWith(kA, [&] { return ++answers == 1 ? "2019-05-10-14-03-07" : "2019-05-10-15-00-00"; });
    StartHub();
    UntilTicking();
    h.Advance(45.5);
    ASSERT_EQ(answers, 2);
    const DateTime reloaded = Now();
    EXPECT_GE(reloaded.Ticks(), At(15, 0, 0).Ticks());
    // 180 frames are 3 real seconds; a second ticker started by the reload would make the clock
    // gain 6.
    h.Frames(180);
    EXPECT_EQ(SecondsBetween(reloaded, Now()), 3.0) << "still one second per real second";
}

TEST_F(ClockTest, AReloadedLoadingSceneStartsNoSecondClockChain) {
    http->Answer(kA, "2019-05-10-14-03-07");
    // The scene's builder starts a hub, so every load of scene 0 brings another copy. This sets up
    // the case where a second hub meets the one already running.
    h.engine().scenes().Register(0, "Loading", [this](engine::Scene&) { StartHub(); });
    h.engine().LoadSceneNow(0);
    UntilTicking();
    h.engine().LoadScene(0);
    h.Frames(3);
    EXPECT_EQ(http->requested().size(), 1u) << "the copy brought by the reload loads nothing";
    h.Advance(45.5);
    EXPECT_EQ(http->requested().size(), 2u) << "one chain: one load per 45 seconds";
    const DateTime t = Now();
    h.Frames(120);
    EXPECT_EQ(SecondsBetween(t, Now()), 2.0);
}

TEST_F(ClockTest, ASilentServiceGivesUpAfterItsTimeOut) {
    http->Silence(kA);
    http->Answer(kB, "2019-05-10-14-03-07");
    StartHub();
    // The first address never replies, so the second is reached only once the request is given up.
    // The two checks bracket that moment between 4 and 6 seconds past kTimeRequestTimeout.
    h.Advance(DataBaseController::kTimeRequestTimeout + 4);
    EXPECT_FALSE(DataBaseController::TimeHandlerStarted());
    h.Advance(2);
    EXPECT_TRUE(DataBaseController::TimeHandlerStarted());
}

TEST_F(ClockTest, WithoutAnAddressTheEmbeddedServiceAnswersFromTheDeviceClock) {
    h.deviceClock().Set(std::chrono::sys_days{std::chrono::year{2024} / 2 / 29} + std::chrono::hours(23) +
                        std::chrono::minutes(59) + std::chrono::seconds(30));
    StartHub({});
    UntilTicking();
    // The device clock was set to 23:59:30 on 29 February, and the ticker adds its first second at
    // once, hence 31.
    EXPECT_EQ(Now(), *DateTime::FromParts(2024, 2, 29, 23, 59, 31));
    EXPECT_TRUE(http->requested().empty()) << "no network";
}

TEST_F(ClockTest, TheCompaniesLoadSetsTheClockAndPlansNothing) {
    http->Answer(kA, "2019-05-10-14-03-07");
    StartHub();
    UntilTicking();
    auto* screen = engine::GameObject::Create("Companies");
    auto* owner = screen->AddComponent<engine::Behaviour>();
    int completions = 0;
    http->Answer(kA, "2019-05-10-20-00-00");
    // The load runs as a routine of an unrelated object, outside the hub's own chain, and calls
    // back when it is done.
    owner->StartRoutine(DataBaseController::LoadNetworkTime([&] { ++completions; }));
    h.Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_GE(Now().Ticks(), At(20, 0, 0).Ticks());
    EXPECT_EQ(http->requested().size(), 2u);
    h.Advance(46);
    // Two requests so far plus one reload make 3; a load that planned its own follow-up would make
    // it 4.
    EXPECT_EQ(http->requested().size(), 3u) << "only the hub's chain reloads";
}

TEST(NetworkTimeFormTest, OnlyTheServiceFormReads) {
    struct Case {
        const char* body;
        bool reads;
    } cases[] = {
        {"2019-05-10-14-03-07", true},  {" 2019-05-10-14-03-07\n", true}, {"2019-05-10 14:03:07", false},
        {"2019-5-10-14-03-07", false},  {"2019-02-30-14-03-07", false},   {"", false},
        {"2019-05-10-24-00-00", false}, {"x019-05-10-14-03-07", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataBaseController::ParseNetworkTime(c.body).has_value(), c.reads) << c.body;
    EXPECT_EQ(*DataBaseController::ParseNetworkTime("2019-05-10-14-03-07"), At(14, 3, 7));
}

} // namespace
} // namespace pcw
