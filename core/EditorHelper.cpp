/*
 * Draws random ids and pronounceable words, and holds small helpers for ranges, rotations and
 * colours. Ordinary ids and names take each pick from the shared random source, while the player
 * hash filters operating system bytes into the same alphabet and falls back to the shared source
 * when those bytes cannot be had. An id is a draw with replacement, so characters may repeat and
 * two ids may be equal.
 */
#include "core/EditorHelper.h"

#include <array>
#include <cctype>

#include "engine/Log.h"

namespace pcw {

std::string EditorHelper::createUserHash(int length) {
    std::string hash;
    if (length <= 0) return hash;
    hash.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        hash += kHashAlphabet[Random::Shared().Index(kHashAlphabet.size())];
    return hash;
}

std::string EditorHelper::CreatePlayerHash() {
    std::string hash;
    hash.reserve(kPlayerHashLength);
    // Byte values from 248 up are thrown away so every one of the 62 characters is equally likely.
    constexpr unsigned limit = 256 - 256 % kHashAlphabet.size();
    std::array<unsigned char, 64> bytes{};
    // One batch normally suffices, since 248 of 256 byte values are kept and 25 characters are
    // needed from 64 bytes; otherwise another batch is drawn.
    while (hash.size() < static_cast<size_t>(kPlayerHashLength)) {
        if (!SecureRandomBytes(bytes.data(), bytes.size())) {
            // No secure source at all: a hash from the shared source still gives a working player.
            engine::Log::Write("[RANDOM] no secure random source for the player hash");
            // Characters already gathered are kept and only the shortfall is drawn, so the length
            // is still 25.
            return hash + createUserHash(kPlayerHashLength - static_cast<int>(hash.size()));
        }
        for (unsigned char b : bytes) {
            if (b >= limit) continue;
            hash += kHashAlphabet[b % kHashAlphabet.size()];
            if (hash.size() == static_cast<size_t>(kPlayerHashLength)) break;
        }
    }
    return hash;
}

std::optional<size_t> EditorHelper::SelectRandomIndex(size_t count) {
    if (count == 0) return std::nullopt;
    return Random::Shared().Index(count);
}

float EditorHelper::SelectValueFromRange(float minValue, float maxValue, float value) {
    return (maxValue - minValue) * value + minValue;
}

engine::Quaternion EditorHelper::Vector3ToQuaternion(float x, float y, float z) {
    return engine::Quaternion::Euler(x, y, z);
}

bool EditorHelper::IsColorEmpty(const engine::Color& color) {
    return color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 0.0f;
}

namespace {
// "l" stands twice on purpose: it comes with twice the chance.
constexpr std::array<std::string_view, 22> kConsonants{"b",  "c",  "d", "f", "g", "h", "j", "k",
                                                       "l",  "m",  "l", "n", "p", "q", "r", "s",
                                                       "sh", "zh", "t", "v", "w", "x"};
constexpr std::array<std::string_view, 7> kVowels{"a", "e", "i", "o", "u", "ae", "y"};

template <size_t N> std::string_view Draw(const std::array<std::string_view, N>& list) {
    return list[Random::Shared().Index(N)];
}
} // namespace

std::string EditorHelper::GenerateName(int len) {
    std::string word;
    for (char c : Draw(kConsonants))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    word += Draw(kVowels);
    // The first pair covers lengths up to 2, so len 5 adds pairs at 2 and 4, three in all. Entries
    // such as "sh" and "ae" can make the word longer than len.
    for (int counter = 2; counter < len; counter += 2) {
        word += Draw(kConsonants);
        word += Draw(kVowels);
    }
    return word;
}

} // namespace pcw
