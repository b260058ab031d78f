/*
 * Checks the table of levels and how experience moves a player through it. Setting the experience
 * completes each level whose threshold is reached; inside a command the rewards of those levels go
 * to the reputation, the currency and the order limit, and the record is saved once. The last
 * group covers the repair of a stored level, which changes the level and pays nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/CommandRunner.h"
#include "player/DataBaseController.h"
#include "player/Statistics.h"
#include "player/User.h"
#include "tests/player/PlayerTestSupport.h"

namespace pcw {
namespace {

TEST(UserLevelTest, TheTenLevels) {
    // The exp column is the experience that completes the level, not the one that opens it: NOVICE
    // ends at 1000, where TALENTED begins. The levels at both ends are their own neighbours, so
    // stepping past the table stays inside it.
    struct Row {
        const char* name;
        int exp, rep;
        float usd, btc;
    } rows[] = {
        {"NOVICE", 1000, 100, 200, 0.03f},      {"TALENTED", 2500, 150, 300, 0.05f},
        {"SKILLED", 4500, 200, 400, 0.07f},     {"INTERMEDIATE", 7000, 250, 500, 0.09f},
        {"SPECIALIST", 10000, 300, 600, 0.11f}, {"SENIOR", 12000, 350, 700, 0.13f},
        {"EXPERT", 15000, 400, 800, 0.15f},     {"PRO", 25000, 500, 900, 0.2f},
        {"BOSS", 40000, 800, 1600, 0.4f},       {"GOD", 70000, 1800, 4000, 1.0f},
    };
    ASSERT_EQ(UserLevel::userLevels.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        const UserLevel& l = UserLevel::userLevels[i];
        EXPECT_EQ(l.name, rows[i].name);
        EXPECT_EQ(l.levelOrder, static_cast<int>(i));
        EXPECT_EQ(l.expRequired, static_cast<float>(rows[i].exp)) << l.name;
        EXPECT_EQ(l.rewardRep, rows[i].rep) << l.name;
        EXPECT_EQ(l.rewardUSD, rows[i].usd) << l.name;
        EXPECT_EQ(l.rewardBTC, rows[i].btc) << l.name;
    }
    EXPECT_EQ(UserLevel::NOVICE.prevLevel(), UserLevel::NOVICE);
    EXPECT_EQ(UserLevel::NOVICE.nextLevel(), UserLevel::TALENTED);
    EXPECT_EQ(UserLevel::GOD.nextLevel(), UserLevel::GOD);
    EXPECT_EQ(UserLevel::GOD.prevLevel(), UserLevel::BOSS);
}

// The hub holds a new record. The experience setter alone completes levels and saves nothing; made
// inside a command, the completed levels pay into the record and the runner saves it.
struct LevelUpTest : player_test::HubFixture {
    LevelUpTest() {
        DataBaseController::SetLocalUser(User("ann", 0));
        // Storing the new player may already write the record, so the counts are cleared and
        // saves() covers only what the test does.
        store->writes.clear();
    }
    User& user() { return *DataBaseController::localUser(); }
    Statistics& stats() { return *user().stats; }
    // An absent key is created with 0, so this also works before the first save.
    int saves() { return store->writes["User"]; }
    // Assigns the experience the way every feature does: inside a command.
    void AssignEXP(float value) {
        CommandRunner::Of(h.engine())
            .Run(InlineCommand("Experience=" + std::to_string(value), {},
                               [value](User& u) { u.stats->EXP(value); }));
    }
};

TEST_F(LevelUpTest, ReachingTheThresholdCompletesTheLevelAndPaysIt) {
    int callbacks = 0;
    stats().OnLevelUp([&] { ++callbacks; });
    // 999 is one short of the threshold, and the setter is called outside a command, so neither a
    // level nor a save may follow.
    stats().EXP(999);
    EXPECT_EQ(stats().userLevel.name, "NOVICE");
    EXPECT_EQ(saves(), 0);

    AssignEXP(1000);
    EXPECT_EQ(stats().userLevel.name, "TALENTED");
    // NOVICE pays 100 on top of the starting 100, and 200 dollars on top of 500.
    EXPECT_EQ(stats().reputation, 200);
    EXPECT_EQ(user().currency->USD(), 700.0);
    // The reward is the float 0.03f, which is not equal to the double 0.03 when widened, so this
    // exact match also shows that the float's error does not reach the balance.
    EXPECT_EQ(user().currency->BTC(), 0.03);
    EXPECT_EQ(user().orders->concurrentOrdersLimit, 4);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(LevelUpTest, OneGainAcrossTwoLevelsPaysBoth) {
    int callbacks = 0;
    stats().OnLevelUp([&] { ++callbacks; });
    stats().EXP(900);
    // 900 + 2100 = 3000 passes the thresholds 1000 and 2500 but not 4500, so NOVICE and TALENTED
    // both pay. The order limit goes up by one per level, from 3 to 5, while the callback and the
    // save happen once for the whole gain.
    AssignEXP(stats().EXP() + 2100);
    EXPECT_EQ(stats().EXP(), 3000);
    EXPECT_EQ(stats().userLevel.name, "SKILLED");
    EXPECT_EQ(stats().reputation, 100 + 100 + 150);
    EXPECT_EQ(user().currency->USD(), 500.0 + 200 + 300);
    EXPECT_EQ(user().currency->BTC(), 0.08);
    EXPECT_EQ(user().orders->concurrentOrdersLimit, 5);
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(callbacks, 1);

    // The next gain pays nothing twice.
    AssignEXP(stats().EXP() + 1);
    EXPECT_EQ(stats().userLevel.name, "SKILLED");
    EXPECT_EQ(user().currency->USD(), 1000.0);
}

TEST_F(LevelUpTest, AGainToTheTopPaysEveryLevelButTheLast) {
    // Nine levels are completed, so the order limit is 3 + 9 = 12. The reward in GOD's own row is
    // in none of the sums, as that level is never completed.
    AssignEXP(1'000'000);
    EXPECT_EQ(stats().userLevel.name, "GOD");
    EXPECT_EQ(user().orders->concurrentOrdersLimit, 12);
    EXPECT_EQ(stats().reputation, 100 + 100 + 150 + 200 + 250 + 300 + 350 + 400 + 500 + 800);
    EXPECT_EQ(user().currency->USD(), 500.0 + 200 + 300 + 400 + 500 + 600 + 700 + 800 + 900 + 1600);
    EXPECT_EQ(user().currency->BTC(), 1.23);

    // At the last level experience grows with no further effect.
    const double usd = user().currency->USD();
    // This uses the bare setter, so the save count stays at the 1 from the command above.
    stats().EXP(5'000'000);
    EXPECT_EQ(stats().EXP(), 5'000'000);
    EXPECT_EQ(user().currency->USD(), usd);
    EXPECT_EQ(saves(), 1);
}

TEST(FixUserLevelTest, PutsTheLevelInLineWithTheExperienceWithoutRewards) {
    struct Case {
        UserLevel stored;
        float exp;
        const char* level;
    } cases[] = {
        {UserLevel::NOVICE, 3000, "SKILLED"},   {UserLevel::SKILLED, 2500, "SKILLED"},
        {UserLevel::SKILLED, 2499, "TALENTED"}, {UserLevel::NOVICE, 999, "NOVICE"},
        {UserLevel::TALENTED, 500, "TALENTED"}, {UserLevel::NOVICE, 1000, "TALENTED"},
        {UserLevel::NOVICE, 70000, "GOD"},      {UserLevel::GOD, 1e7f, "GOD"},
    };
    for (const auto& c : cases) {
        Statistics s;
        s.userLevel = c.stored;
        // The field is written directly, because the EXP() setter would complete levels itself and
        // leave nothing for FixUserLevel to do.
        s.exp = c.exp;
        s.FixUserLevel();
        EXPECT_EQ(s.userLevel.name, c.level) << c.stored.name << " with " << c.exp;
        // Comparing with the table's row shows that the level was replaced as a whole and not just
        // renamed.
        EXPECT_EQ(s.userLevel, UserLevel::userLevels[UserLevel::IndexOf(c.level)]) << "a copy of the row";
        EXPECT_EQ(s.reputation, 100) << "no reward";
    }
}

} // namespace
} // namespace pcw
