#pragma once
// The player's progress: the level (a stored copy of its row of the level table), experience,
// reputation and company gems. Assigning experience through EXP completes levels; what a level pays
// outside the statistics (money, the open-order limit) is paid into the record by the command runner
// (PayCompletedLevels), which then saves and runs the level-up action.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Fields.h"

namespace pcw {

// One row of the fixed table of ten levels. The rewards are paid when the level is completed.
struct UserLevel {
    std::string name;
    int32_t levelOrder = 0;
    float expRequired = 0;
    int32_t rewardRep = 0;
    float rewardUSD = 0;
    float rewardBTC = 0;

    UserLevel() = default;
    UserLevel(std::string name, int32_t levelOrder, int32_t expRequired, int32_t rewardRep, float rewardUSD,
              float rewardBTC);

    // Copies of the neighbouring rows, kept inside the table.
    UserLevel nextLevel() const;
    UserLevel prevLevel() const;

    // The table, never stored.
    static const UserLevel NOVICE;
    static const UserLevel TALENTED;
    static const UserLevel SKILLED;
    static const UserLevel INTERMEDIATE;
    static const UserLevel SPECIALIST;
    static const UserLevel SENIOR;
    static const UserLevel EXPERT;
    static const UserLevel PRO;
    static const UserLevel BOSS;
    static const UserLevel GOD;
    static const std::vector<UserLevel> userLevels;

    // The row's index in the table, found by name; -1 for a name the table lacks.
    static int IndexOf(const std::string& levelName);

    friend bool operator==(const UserLevel&, const UserLevel&) = default;

    PCW_FIELDS(UserLevel, name, levelOrder, expRequired, rewardRep, rewardUSD, rewardBTC)
};

inline const UserLevel UserLevel::NOVICE{"NOVICE", 0, 1000, 100, 200, 0.03f};
inline const UserLevel UserLevel::TALENTED{"TALENTED", 1, 2500, 150, 300, 0.05f};
inline const UserLevel UserLevel::SKILLED{"SKILLED", 2, 4500, 200, 400, 0.07f};
inline const UserLevel UserLevel::INTERMEDIATE{"INTERMEDIATE", 3, 7000, 250, 500, 0.09f};
inline const UserLevel UserLevel::SPECIALIST{"SPECIALIST", 4, 10000, 300, 600, 0.11f};
inline const UserLevel UserLevel::SENIOR{"SENIOR", 5, 12000, 350, 700, 0.13f};
inline const UserLevel UserLevel::EXPERT{"EXPERT", 6, 15000, 400, 800, 0.15f};
inline const UserLevel UserLevel::PRO{"PRO", 7, 25000, 500, 900, 0.2f};
inline const UserLevel UserLevel::BOSS{"BOSS", 8, 40000, 800, 1600, 0.4f};
inline const UserLevel UserLevel::GOD{"GOD", 9, 70000, 1800, 4000, 1.0f};
inline const std::vector<UserLevel> UserLevel::userLevels{
    UserLevel::NOVICE,     UserLevel::TALENTED, UserLevel::SKILLED, UserLevel::INTERMEDIATE,
    UserLevel::SPECIALIST, UserLevel::SENIOR,   UserLevel::EXPERT,  UserLevel::PRO,
    UserLevel::BOSS,       UserLevel::GOD};

struct User;

struct Statistics {
    UserLevel userLevel;
    float exp = 0;
    int32_t reputation = 100;
    float companyGems = 0;
    // Run after each command that completed a level, once the record is saved; never stored.
    std::function<void()> onLevelUp;
    // The levels completed whose money is not paid yet (PayCompletedLevels); never stored.
    std::vector<UserLevel> unpaidLevels;

    // NOVICE, no experience, 100 reputation, no gems.
    Statistics();

    float EXP() const { return exp; }
    // Stores the experience, then completes every level it reaches: each pays its reputation here and
    // waits in unpaidLevels for its money (see Statistics.cpp).
    void EXP(float value);
    void OnLevelUp(std::function<void()> action) { onLevelUp = std::move(action); }

    // Puts the level in line with the experience (either way, without rewards): after a read from the
    // device, where the stored row may be stale.
    void FixUserLevel();

    PCW_FIELDS(Statistics, userLevel, exp, reputation, companyGems)
};

// Pays the record's completed levels, in the order completed: their dollars and bitcoin, then the
// open-order limit of the level reached. How many levels it paid (none without statistics).
int PayCompletedLevels(User& user);

} // namespace pcw
