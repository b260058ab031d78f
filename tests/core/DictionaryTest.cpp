/*
 * Checks a map that iterates in insertion order. One test follows the order through replacing,
 * erasing and adding back; the other compares look-ups with a known pattern after many erasures,
 * in the original and in an assigned copy.
 */
#include "core/Dictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pcw::Dictionary;

template <class K, class V> std::vector<K> Keys(const Dictionary<K, V>& d) {
    std::vector<K> keys;
    for (const auto& [k, v] : d)
        keys.push_back(k);
    return keys;
}

TEST(DictionaryTest, KeepsInsertionOrderThroughReplaceAndErase) {
    Dictionary<std::string, int> d{{"b", 1}, {"a", 2}, {"c", 3}};
    d.insert_or_assign("a", 20); // a replaced entry keeps its place
    d["d"] = 4;
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(d.erase("b"), 1u);
    EXPECT_EQ(d.erase("zz"), 0u);
    d["b"] = 5; // a key put back goes last
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_EQ(*d.Get("a"), 20);
    EXPECT_EQ(d.Get("zz"), nullptr);
}

TEST(DictionaryTest, LookupsStayRightPastTheScanLimit) {
    Dictionary<int, int> d;
    for (int i = 0; i < 100; ++i)
        d[i * 7] = i;
    for (int i = 0; i < 100; i += 3)
        d.erase(i * 7);
    // Declared first and assigned afterwards, so that copy assignment is exercised, not the copy
    // constructor.
    Dictionary<int, int> copy;
    copy = d;
    for (const auto* dict : {&d, &copy}) {
        for (int i = 0; i < 100; ++i) {
            const int* v = dict->Get(i * 7);
            if (i % 3 == 0) {
                EXPECT_EQ(v, nullptr) << i;
            } else {
                ASSERT_NE(v, nullptr) << i;
                EXPECT_EQ(*v, i);
            }
        }
    }
    EXPECT_EQ(copy, d);
    // Indices 0, 3, ..., 99 make 34 erasures, leaving 66 entries, the first being i = 1 with key
    // 7.
    EXPECT_EQ(d.size(), 66u);
    EXPECT_EQ(d.begin()->first, 7);
}

} // namespace
