#pragma once
// Operations on lists used by the prize games: a uniform pick, a non-destructive random order and
// a run of positions. Draws use Random::Shared().
#include <optional>
#include <vector>

#include "core/EditorHelper.h"
#include "core/Random.h"

namespace pcw {

class ListExtension {
public:
    // One element, each with the same chance; none for an empty list.
    template <class T> static std::optional<T> Random(const std::vector<T>& list) {
        return EditorHelper::SelectRandomFromList(list);
    }

    // The elements in random order; the argument is unchanged.
    template <class T> static std::vector<T> Mix(const std::vector<T>& list) {
        std::vector<T> result;
        result.reserve(list.size());
        // The positions not yet used, in rising order; one of them is taken uniformly each round.
        std::vector<int> free = Range(static_cast<int>(list.size()));
        while (!free.empty()) {
            auto at = free.begin() + static_cast<std::ptrdiff_t>(pcw::Random::Shared().Index(free.size()));
            result.push_back(list[static_cast<size_t>(*at)]);
            free.erase(at);
        }
        return result;
    }

    // 0 to number - 1 in rising order; empty when number <= 0. The list is not read: it only
    // mirrors how the game calls it.
    static std::vector<int> Range(const std::vector<int>& list, int number);
    static std::vector<int> Range(int number);
};

} // namespace pcw
