#pragma once
// Weighted choice by percent: the fortune wheel draws its rarity with it.
#include <optional>
#include <utility>
#include <vector>

#include "core/EditorHelper.h"
#include "core/Random.h"

namespace pcw {

// A chance and the thing it belongs to; a plain holder.
template <class T> struct ChancePair {
    float chance = 0.0f;
    T obj{};
};

template <class T> class RandomManager {
public:
    // The weight of each choice in percent, in the order the entries were added. Kept by value:
    // a chooser that referred to the caller's table could outlive it.
    using Weights = std::vector<std::pair<T, int>>;

    explicit RandomManager(Weights weights) : dictionary(std::move(weights)) {}

    // Rolls 0 to 100 (both ends) and walks the keys in order, taking off each weight; the first key
    // that brings the roll to 0 or below wins. So key 1 has the chance (w1 + 1) / 101 and every
    // later key wk / 101. A roll past every weight gives T's default value.
    T Generate() const { return GenerateForRoll(Random::Shared().Int(0, 101)); }

    T GenerateForRoll(int roll) const {
        for (const auto& [key, weight] : dictionary) {
            roll -= weight;
            if (roll <= 0) return key;
        }
        return T{};
    }

    // One element, each with the same chance; none for an empty list.
    std::optional<T> SelectRandomFromList(const std::vector<T>& list) const {
        return EditorHelper::SelectRandomFromList(list);
    }

    Weights dictionary;
};

} // namespace pcw
