/*
 * Checks that a skill's step stays between 1 and 20 when it is set or upgraded, and that the
 * amount it gives is the step divided by 20. Steps read from stored text are the exception: they
 * are kept as they were written, and the limit applies when the skill is used.
 */
#include <gtest/gtest.h>

#include "core/JSON.h"
#include "player/Skills.h"

namespace pcw {
namespace {

constexpr SkillType kAll[] = {SkillType::Spreading, SkillType::SoftwareInstalling, SkillType::Overclocking,
                              SkillType::Mining};

TEST(SkillsTest, NewSkillsStartAtStepOne) {
    Skills s;
    for (SkillType t : kAll) {
        EXPECT_EQ(s.GetStep(t), 1);
        // Step 1 of 20 gives 1 / 20 = 0.05.
        EXPECT_FLOAT_EQ(s.GetSkillAmount(t), 0.05f);
        EXPECT_FALSE(s.IsMaximumSkill(t));
        EXPECT_EQ(Skills::MaxStep(t), 20);
    }
}

TEST(SkillsTest, StepsStayWithinOneAndTheMaximum) {
    struct Case {
        int set;
        int stored;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {12, 12}, {20, 20}, {25, 20}};
    for (const auto& c : cases) {
        Skills s;
        s.SetSkillStep(SkillType::Overclocking, c.set);
        EXPECT_EQ(s.GetStep(SkillType::Overclocking), c.stored) << "set " << c.set;
    }
}

TEST(SkillsTest, UpgradeStopsAtTheMaximum) {
    Skills s;
    // Starting at 19 leaves room for exactly one upgrade, so the second call meets the limit.
    s.SetSkillStep(SkillType::Mining, 19);
    EXPECT_TRUE(s.UpdgradeSkill(SkillType::Mining));
    EXPECT_EQ(s.GetStep(SkillType::Mining), 20);
    EXPECT_TRUE(s.IsMaximumSkill(SkillType::Mining));
    EXPECT_FALSE(s.UpdgradeSkill(SkillType::Mining)) << "a step above the maximum is refused";
    EXPECT_EQ(s.GetStep(SkillType::Mining), 20);
    EXPECT_FLOAT_EQ(s.GetSkillAmount(SkillType::Mining), 1.0f);
    EXPECT_EQ(s.GetStep(SkillType::Spreading), 1) << "other skills are untouched";
}

TEST(SkillsTest, StoredStepsAboveTheMaximumNeverGiveMoreThanTheWholeSkill) {
    auto s = JSON::From<Skills>(R"({"skillsDictionary":{"Spreading":21,"Mining":3}})");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->IsMaximumSkill(SkillType::Spreading));
    // 21 / 20 would be 1.05, so the amount has to be capped.
    EXPECT_FLOAT_EQ(s->GetSkillAmount(SkillType::Spreading), 1.0f);
    EXPECT_FALSE(s->UpdgradeSkill(SkillType::Spreading));
    EXPECT_EQ(s->GetStep(SkillType::Mining), 3);
    EXPECT_EQ(s->GetStep(SkillType::Overclocking), 1) << "a skill missing from the text keeps step 1";
    // The 21 is written back unchanged: neither reading nor the refused upgrade lowers it to 20.
    // The skills missing from the input appear with step 1.
    EXPECT_EQ(JSON::To(*s),
              R"({"skillsDictionary":{"Spreading":21,"SoftwareInstalling":1,"Overclocking":1,"Mining":3}})");
}

} // namespace
} // namespace pcw
