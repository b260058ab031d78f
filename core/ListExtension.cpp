/*
 * Builds lists of positions counting up from 0; both forms end in the one-argument Range, which
 * Mix uses as its pool.
 */
#include "core/ListExtension.h"

namespace pcw {

std::vector<int> ListExtension::Range(const std::vector<int>& /*list*/, int number) {
    return Range(number);
}

std::vector<int> ListExtension::Range(int number) {
    std::vector<int> result;
    if (number <= 0) return result;
    result.reserve(static_cast<size_t>(number));
    for (int i = 0; i < number; ++i)
        result.push_back(i);
    return result;
}

} // namespace pcw
