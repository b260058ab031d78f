/*
 * Checks reading JSON with JsonDocument and JsonNode, and writing it with JsonWriter. A document
 * parses a text first; its Root then gives nodes that are walked through Members and Elements and
 * read by kind. The tests cover each kind of value, several documents alive at once and the
 * reasons for a refused text. The writer is checked by writing a parsed document back, and by
 * comparing its floats with the shortest digits that read back to the same value.
 */
#include "engine/Json.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::JsonDocument;
using engine::JsonKind;
using engine::JsonNode;

// Nodes read the parser's tape in place: every kind must read as the text wrote it.
TEST(JsonNodeTest, EveryKindReadsWhatTheTextHolds) {
    // The numbers sit at the edges of their types: the lowest Int64, and 2^64 - 1, which fits
    // UInt64 alone. Containers stand before "last", so a walk that steps over them wrongly misses
    // it or misreads it.
    const std::string text = R"({"i":-9223372036854775808,"u":18446744073709551615,"d":-2.5e-300,"w":3.0,)"
                             R"("s":"a\"b\u0000c\u00e9","e":"","t":true,"f":false,"n":null,)"
                             R"("a":[1,[],{},[2,3],"x"],"o":{"k":{"deep":[null]}},"last":7})";
    JsonDocument doc;
    ASSERT_TRUE(doc.Parse(text)) << doc.Error();
    std::vector<std::string> keys;
    for (auto [key, value] : doc.Root().Members()) {
        keys.emplace_back(key);
        SCOPED_TRACE(std::string(key));
        if (key == "i") {
            ASSERT_EQ(value.Kind(), JsonKind::Int64);
            EXPECT_EQ(value.GetInt64(), std::numeric_limits<std::int64_t>::min());
        } else if (key == "u") {
            ASSERT_EQ(value.Kind(), JsonKind::UInt64);
            EXPECT_EQ(value.GetUInt64(), std::numeric_limits<std::uint64_t>::max());
        } else if (key == "d" || key == "w") {
            // 3.0 is a whole number but is written with a fraction, so it must stay a Double.
            ASSERT_EQ(value.Kind(), JsonKind::Double);
            EXPECT_EQ(value.GetDouble(), key == "d" ? -2.5e-300 : 3.0);
        } else if (key == "s") {
            ASSERT_EQ(value.Kind(), JsonKind::String);
            EXPECT_EQ(value.GetString(), std::string("a\"b\0c\xc3\xa9", 7));
        } else if (key == "e") {
            EXPECT_EQ(value.GetString(), "");
        } else if (key == "t" || key == "f") {
            ASSERT_EQ(value.Kind(), JsonKind::Bool);
            EXPECT_EQ(value.GetBool(), key == "t");
        } else if (key == "n") {
            EXPECT_TRUE(value.IsNull());
        } else if (key == "a") {
            ASSERT_EQ(value.Kind(), JsonKind::Array);
            // Size counts direct elements: the 2 and 3 inside the nested array are not among the
            // five.
            EXPECT_EQ(value.Size(), 5u);
            std::vector<JsonKind> kinds;
            for (JsonNode x : value.Elements())
                kinds.push_back(x.Kind());
            EXPECT_EQ(kinds, (std::vector<JsonKind>{JsonKind::Int64, JsonKind::Array, JsonKind::Object,
                                                    JsonKind::Array, JsonKind::String}));
        } else if (key == "o") {
            ASSERT_EQ(value.Kind(), JsonKind::Object);
            auto inner = (*value.Members().begin()).value;
            EXPECT_EQ((*inner.Members().begin()).key, "deep");
        } else if (key == "last") {
            EXPECT_EQ(value.GetInt64(), 7);
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"i", "u", "d", "w", "s", "e", "t", "f", "n", "a", "o", "last"}))
        << "members are walked in text order, none skipped";

    engine::JsonWriter w;
    w.Value(doc.Root());
    EXPECT_EQ(w.Finish(), R"({"i":-9223372036854775808,"u":18446744073709551615,"d":-2.5e-300,"w":3.0,)"
                          R"("s":"a\"b\u0000cé","e":"","t":true,"f":false,"n":null,)"
                          R"("a":[1,[],{},[2,3],"x"],"o":{"k":{"deep":[null]}},"last":7})");
}

TEST(JsonNodeTest, ADocumentOpenedWhileAnotherLivesLeavesItIntact) {
    JsonDocument outer;
    ASSERT_TRUE(outer.Parse(R"({"name":"outer","list":[1,2,3]})"));
    {
        JsonDocument inner;
        ASSERT_TRUE(inner.Parse(R"({"name":"inner","list":[9]})"));
        EXPECT_EQ((*inner.Root().Members().begin()).value.GetString(), "inner");
    }
    // Parsed after inner is gone, so that memory or a parser given back by inner may be used
    // again; outer's nodes must not change through it.
    JsonDocument after;
    ASSERT_TRUE(after.Parse("[4]"));
    EXPECT_EQ((*outer.Root().Members().begin()).value.GetString(), "outer");
    std::int64_t sum = 0;
    for (auto [key, value] : outer.Root().Members())
        if (key == "list")
            for (JsonNode x : value.Elements())
                sum += x.GetInt64();
    EXPECT_EQ(sum, 6);
    EXPECT_EQ((*after.Root().Elements().begin()).GetInt64(), 4);
}

// Arrays nested `levels` deep around one number.
std::string Nested(int levels) {
    // Nested(2) gives "[[1]]".
    return std::string(static_cast<size_t>(levels), '[') + "1" +
           std::string(static_cast<size_t>(levels), ']');
}

TEST(JsonNodeTest, RefusedTextsSayWhy) {
    struct Case {
        std::string text;
        std::size_t cap;
        const char* why;
    };
    // The size limit counts bytes: "[1,2,3]" has 7, one over the cap of 6. The nested text goes
    // one level past the maximum, and the byte 0xff is not valid UTF-8, so it is refused even
    // inside a string.
    const Case cases[] = {
        {"{\"a\":", engine::kJsonMaxBytes, "not JSON"},
        {Nested(engine::kJsonMaxDepth + 1), engine::kJsonMaxBytes, "nested deeper than 128 levels"},
        {"[1,2,3]", 6, "over the limit of 6"},
        {"\"\xff\"", engine::kJsonMaxBytes, "not JSON"},
    };
    for (const auto& c : cases) {
        JsonDocument doc;
        EXPECT_FALSE(doc.Parse(c.text, c.cap)) << c.text;
        EXPECT_NE(doc.Error().find(c.why), std::string::npos) << doc.Error();
    }
    // Exactly the maximum depth is still accepted, so the limit is inclusive; the innermost array
    // is empty here.
    JsonDocument deepest;
    EXPECT_TRUE(
        deepest.Parse(std::string(engine::kJsonMaxDepth, '[') + std::string(engine::kJsonMaxDepth, ']')));
}

} // namespace

namespace {

std::string FloatText(float v) {
    engine::JsonWriter w;
    w.Float(v);
    return w.Finish();
}

TEST(JsonWriterTest, WholeFloatsPast2To24AreWrittenInTheirShortestForm) {
    // From 2^24 on, neighbouring floats lie more than 1 apart, so the last digits of the exact
    // value may carry no information. Around 123456792 the step is 8: the eight digits 12345679
    // are enough to name the float, and a zero fills the units, giving 123456790.0.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {8.9896325e13f, "89896325000000.0"}, {123456792.0f, "123456790.0"}, {-123456792.0f, "-123456790.0"},
        {16777216.0f, "16777216.0"},         {16777215.0f, "16777215.0"},   {3.0f, "3.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatText(c.value), c.text) << c.value;

    // Every text reads back to its float and carries no more digits than the shortest form needs.
    for (float v = 16777216.0f; v < 1e15f; v = std::nextafter(v * 1.0007f, 1e16f)) {
        const std::string text = FloatText(v);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), v) << text;
        char shortest[64];
        // Without a precision, to_chars writes the fewest digits that read back to the same float,
        // which makes it the yardstick for the writer.
        auto r = std::to_chars(shortest, shortest + sizeof shortest, v, std::chars_format::scientific);
        const std::string sci(shortest, r.ptr);
        // The digits before the "e", less one for the point if there is one: in "1.2345679e+08"
        // the "e" is at index 9, so there are 8 digits.
        const auto mantissaDigits = sci.find('e') - (sci.find('.') == std::string::npos ? 0 : 1);
        // Cuts the trailing zeros and the point, leaving the digits that carry the value:
        // "123456790.0" becomes "12345679", 8 long. The values here are positive and above 1, so
        // no sign or leading zero is counted.
        const auto significant = text.substr(0, text.find_last_not_of("0.") + 1).size();
        ASSERT_LE(significant, mantissaDigits) << text;
    }
}

} // namespace
