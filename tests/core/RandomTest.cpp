/*
 * Checks the seeded random source and the helpers that draw from it. Equal seeds must replay the
 * same sequence, whether on a local Random or on the shared one. Integer ranges leave out their
 * upper bound, while float ranges may reach both ends. The shared source is global state, so the
 * tests seed it before they rely on its draws. Player hashes and secure bytes must not follow that
 * seed.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/EditorHelper.h"
#include "core/ListExtension.h"

namespace pcw {
namespace {

// Alternates integer and float draws, so a change in how much of the sequence either one uses
// shows up as a difference. Gives 2 x n values.
std::vector<float> Draws(Random& r, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(static_cast<float>(r.Int(-1000, 1000)));
        out.push_back(r.Float(-5.0f, 5.0f));
    }
    return out;
}

TEST(RandomTest, SameSeedGivesSameDrawsAndOtherSeedsDiffer) {
    Random a(42), b(42), c(43);
    const auto da = Draws(a, 50);
    EXPECT_EQ(da, Draws(b, 50));
    EXPECT_NE(da, Draws(c, 50));

    // Reseeding restarts the sequence, also on the shared source.
    Random::Shared().Seed(42);
    EXPECT_EQ(Draws(Random::Shared(), 50), da);
}

TEST(RandomTest, IntExcludesTheUpperBound) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        int v = r.Int(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
}

TEST(RandomTest, IntEdgeRanges) {
    Random r(2);
    // An empty or reversed range gives its first argument instead of failing, and the range from 7
    // to 8 holds 7 alone.
    EXPECT_EQ(r.Int(5, 5), 5);
    EXPECT_EQ(r.Int(5, 3), 5);
    EXPECT_EQ(r.Int(7, 8), 7);
    // The full int range neither overflows nor reaches the upper bound.
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(r.Int(INT_MIN, INT_MAX), INT_MAX);
    // The index for an empty list is 0, which is no valid element, so a caller still has to check
    // for emptiness.
    EXPECT_EQ(r.Index(0), 0u);
    for (int i = 0; i < 100; ++i)
        EXPECT_LT(r.Index(3), 3u);
}

TEST(RandomTest, FloatDrawsCanGiveEitherBound) {
    // The lowest and highest step map to exactly 0 and 1, and those map to exactly the bounds,
    // even where a + (b - a) * 1 would round past b.
    EXPECT_EQ(Random::UnitFromStep(0), 0.0f);
    EXPECT_EQ(Random::UnitFromStep(Random::kUnitSteps - 1), 1.0f);
    struct Case {
        float a, b;
    };
    for (Case c : {Case{0.1f, 0.7f}, Case{0.3f, 0.7f}, Case{-2.5f, 1e-3f}, Case{9.0f, -1.0f}}) {
        EXPECT_EQ(Random::Lerp(c.a, c.b, 0.0f), c.a);
        EXPECT_EQ(Random::Lerp(c.a, c.b, 1.0f), c.b);
    }
}

TEST(RandomTest, FloatDrawsStayInsideTheirBounds) {
    Random r(3);
    // Started at the wrong ends so that the first draw replaces both. Of 20000 evenly spread
    // draws, about 20 fall within 0.001 of each end.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Float(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
        float w = r.Float(2.0f, -2.0f); // reversed bounds
        ASSERT_GE(w, -2.0f);
        ASSERT_LE(w, 2.0f);
        float u = r.Value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, EveryDrawOfTheGameFollowsTheSharedSeed) {
    // Chains the results of several helpers into one text, so a helper that drew from another
    // source would make the two runs differ.
    auto run = [] {
        Random::Shared().Seed(2024);
        std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        std::string text = EditorHelper::createUserHash(EditorHelper::kItemHashLength);
        text += EditorHelper::GenerateName(8);
        for (int v : EditorHelper::ShuffleList(std::vector<int>(list)))
            text += std::to_string(v) + ",";
        for (int v : ListExtension::Mix(list))
            text += std::to_string(v) + ",";
        text += std::to_string(*EditorHelper::SelectRandomFromList(list));
        return text;
    };
    EXPECT_EQ(run(), run());
}

TEST(RandomTest, ShufflesRightAfterEachOtherDiffer) {
    // Two shuffles in the same clock tick must not repeat each other.
    Random::Shared().Seed(5);
    std::vector<int> list;
    for (int i = 0; i < 20; ++i)
        list.push_back(i);
    auto first = EditorHelper::ShuffleList(std::vector<int>(list));
    auto second = EditorHelper::ShuffleList(std::vector<int>(list));
    EXPECT_NE(first, second);
    EXPECT_NE(ListExtension::Mix(list), ListExtension::Mix(list));
}

TEST(RandomTest, PlayerHashComesFromTheSecureSourceNotTheSeed) {
    std::set<std::string> hashes;
    for (int i = 0; i < 20; ++i) {
        Random::Shared().Seed(99); // the same seed every time must not repeat the hash
        std::string hash = EditorHelper::CreatePlayerHash();
        ASSERT_EQ(hash.size(), 25u);
        for (char c : hash)
            ASSERT_NE(EditorHelper::kHashAlphabet.find(c), std::string_view::npos) << hash;
        hashes.insert(hash);
    }
    EXPECT_EQ(hashes.size(), 20u);
}

TEST(RandomTest, SecureBytesAreFilled) {
    // Both buffers start as equal zeros, so they can differ only if at least one was written to.
    // Two random fills of 64 bytes do not match by chance in practice.
    std::vector<unsigned char> a(64, 0), b(64, 0);
    ASSERT_TRUE(SecureRandomBytes(a.data(), a.size()));
    ASSERT_TRUE(SecureRandomBytes(b.data(), b.size()));
    EXPECT_NE(a, b);
}

} // namespace
} // namespace pcw
