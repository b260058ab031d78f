/*
 * Reads and raises skill steps, taking a missing entry as step 1 and a missing limit as kMaxStep.
 * Writes stay within the limit, but a stored step may lie outside it: GetStep returns it raw and
 * GetSkillAmount clamps it.
 */
#include "player/Skills.h"

#include <algorithm>

namespace pcw {

Skills::Skills() {
    for (const auto& m : EnumTraits<SkillType>::members)
        skillsDictionary.insert_or_assign(m.value, 1);
}

int32_t Skills::MaxStep(SkillType type) {
    auto it = maxStepsCount.find(type);
    return it == maxStepsCount.end() ? kMaxStep : it->second;
}

int32_t Skills::GetStep(SkillType type) const {
    auto it = skillsDictionary.find(type);
    // A stored record always holds all four (reading merges into the constructed ones).
    return it == skillsDictionary.end() ? 1 : it->second;
}

bool Skills::UpdgradeSkill(SkillType type) {
    const int32_t step = GetStep(type);
    if (step >= MaxStep(type)) return false;
    // A stored negative step counts as 0, so -3 becomes 1, not -2.
    skillsDictionary.insert_or_assign(type, std::max(step, 0) + 1);
    return true;
}

void Skills::SetSkillStep(SkillType type, int32_t step) {
    skillsDictionary.insert_or_assign(type, std::clamp(step, 1, MaxStep(type)));
}

bool Skills::IsMaximumSkill(SkillType type) const {
    return GetStep(type) >= MaxStep(type);
}

float Skills::GetSkillAmount(SkillType type) const {
    const int32_t max = MaxStep(type);
    // A stored 25 of 20 gives 1.
    const int32_t step = std::clamp(GetStep(type), 0, max);
    return static_cast<float>(step) / static_cast<float>(max);
}

} // namespace pcw
