#pragma once
// Shared static helpers: random ids, uniform picks and shuffles, deep copies, a range mapping,
// Euler rotations, the empty-colour test and pronounceable words. Every draw uses Random::Shared().
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/JSON.h"
#include "core/Random.h"
#include "engine/Color.h"
#include "engine/Log.h"
#include "engine/world/Math3D.h"

namespace pcw {

class EditorHelper {
public:
    // Characters of every random id.
    static constexpr std::string_view kHashAlphabet =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    static constexpr int kItemHashLength = 5;
    static constexpr int kPlayerHashLength = 25;

    // Random id of `length` characters from the shared source (items, PCs, orders, battles).
    // No uniqueness test: callers take the id as it comes. Empty for length <= 0.
    static std::string createUserHash(int length);
    // A new player's hash. It keys the player's cloud node, so it comes from the operating
    // system's secure source rather than the seedable one.
    static std::string CreatePlayerHash();

    // Deep copy through the plain JSON form: the copy shares nothing with obj and holds exactly what
    // that form carries (listed fields, nested records and lists); the rest is as T constructs it.
    template <class T> static T CreateCloneObject(const T& obj) {
        if (auto copy = JSON::UFrom<T>(JSON::UTo(obj))) return std::move(*copy);
        // The plain writer's own text always reads back; should it not, a member-wise copy is the
        // closest thing to what was asked.
        engine::Log::Write("[EDITOR HELPER] deep copy did not read back");
        return obj;
    }

    // A position drawn uniformly from [0, count); none when count is 0.
    static std::optional<size_t> SelectRandomIndex(size_t count);

    // One element, each with the same chance; none for an empty list.
    template <std::ranges::random_access_range List>
    static auto SelectRandomFromList(const List& list) -> std::optional<std::ranges::range_value_t<List>> {
        auto index = SelectRandomIndex(static_cast<size_t>(std::ranges::size(list)));
        if (!index) return std::nullopt;
        return std::ranges::begin(list)[static_cast<std::ranges::range_difference_t<List>>(*index)];
    }
    template <class T> static std::optional<T> SelectRandomFromList(std::initializer_list<T> list) {
        return SelectRandomFromList(std::vector<T>(list));
    }

    // The elements in random order. The argument is left empty; callers that still need it pass a
    // copy.
    template <class T> static std::vector<T> ShuffleList(std::vector<T>& list) {
        std::vector<T> result;
        result.reserve(list.size());
        while (!list.empty()) {
            auto at = list.begin() + static_cast<std::ptrdiff_t>(Random::Shared().Index(list.size()));
            result.push_back(std::move(*at));
            list.erase(at);
        }
        return result;
    }
    template <class T> static std::vector<T> ShuffleList(std::vector<T>&& list) { return ShuffleList(list); }

    // (maxValue - minValue) * value + minValue; value is not clamped.
    static float SelectValueFromRange(float minValue, float maxValue, float value);

    // Degrees about x, y and z to the engine's rotation: about z, then x, then y.
    static engine::Quaternion Vector3ToQuaternion(float x, float y, float z);

    // True when all four channels are exactly 0 (an unset colour).
    static bool IsColorEmpty(const engine::Color& color);

    // Pronounceable random word: an upper-case consonant and a vowel, then lower-case
    // consonant-vowel pairs, max(1, ceil(len / 2)) pairs in all.
    static std::string GenerateName(int len);
};

} // namespace pcw
