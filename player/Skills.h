#pragma once
// The four skills and the step the player reached in each. The formulas of the workshop, the
// simulated PC, the overclocking screen and the mining use the fraction reached (GetSkillAmount).
#include <array>
#include <cstdint>

#include "core/Dictionary.h"
#include "core/EnumMeta.h"
#include "core/Fields.h"

namespace pcw {

enum class SkillType : int32_t { Spreading, SoftwareInstalling, Overclocking, Mining };

template <> struct EnumTraits<SkillType> {
    using E = SkillType;
    static constexpr std::array<EnumMember<E>, 4> members{{{E::Spreading, "Spreading"},
                                                           {E::SoftwareInstalling, "SoftwareInstalling"},
                                                           {E::Overclocking, "Overclocking"},
                                                           {E::Mining, "Mining"}}};
};

struct Skills {
    // Stored as an object keyed by skill name.
    Dictionary<SkillType, int32_t> skillsDictionary;

    // The highest step of each skill (never stored).
    static const Dictionary<SkillType, int32_t> maxStepsCount;
    static constexpr int32_t kMaxStep = 20;

    // Every skill at step 1.
    Skills();

    int32_t GetStep(SkillType type) const;
    // One step up; refused (false, nothing changes) at the skill's highest step.
    bool UpdgradeSkill(SkillType type);
    // Stores step limited to 1 .. the skill's highest step.
    void SetSkillStep(SkillType type, int32_t step);
    // At (or, in an old save, above) the highest step.
    bool IsMaximumSkill(SkillType type) const;
    // The step over the highest step, within [0, 1]: 0.05 at step 1, 1 at step 20.
    float GetSkillAmount(SkillType type) const;

    static int32_t MaxStep(SkillType type);

    PCW_FIELDS(Skills, skillsDictionary)
    PCW_GENERAL_FORM_ONLY
};

inline const Dictionary<SkillType, int32_t> Skills::maxStepsCount{
    {SkillType::Spreading, Skills::kMaxStep},
    {SkillType::SoftwareInstalling, Skills::kMaxStep},
    {SkillType::Overclocking, Skills::kMaxStep},
    {SkillType::Mining, Skills::kMaxStep}};

} // namespace pcw
