#include "core/SoftWare.h"

#include <algorithm>

namespace pcw {

float SoftWare::GetBenchmarkEvaluation() const {
    // The integer terms are formed in 64 bits: a stored count this large must not wrap into a bonus.
    const auto cleanTerm = static_cast<float>(300 - 40 * static_cast<int64_t>(viruses));
    const auto junkTerm = static_cast<float>(300 - static_cast<int64_t>(trashSize));
    float v = os.rating * 10.0f;
    v += std::max(cleanTerm, 0.0f);
    v += std::max(junkTerm, 0.0f);
    v += driversRelevance == OSDriversRelevance::Fresh ? 150.0f : 0.0f;
    return v;
}

} // namespace pcw
