#pragma once
// Two random tests on the shared source.
namespace pcw {

class RandomHelper {
public:
    // True with chance one half.
    static bool RandomBool();
    // Draws r in [0, 1], logs "[RQ] [r] < [probability]" and tells whether r < probability.
    // A probability of 0 never passes.
    static bool RandomByProbability(float probability);
};

} // namespace pcw
