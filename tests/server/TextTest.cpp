// The replies written without a tree: they must read as the tree's own dump would.
#include <gtest/gtest.h>

#include "Text.h"
#include "Tree.h"

using namespace server;

namespace {

// The database prints a document with spaces and every number in full; the game's reader takes no
// integer past 64 bits, so those come out as the double the tree would have made of them.
TEST(TextTest, TheDatabasesTextComesOutCompactAndReadableAsTheTreeWouldWriteIt) {
    struct Case {
        const char* stored;
        const char* answered;
    } cases[] = {
        {R"({"a": 1, "bb": {"c": [true, false, null]}})", R"({"a":1,"bb":{"c":[true,false,null]}})"},
        {R"({"s": "two  spaces, a \"quote\" and a \\ : {x}"})",
         R"({"s":"two  spaces, a \"quote\" and a \\ : {x}"})"},
        {R"({"s": "\\"})", R"({"s":"\\"})"},
        {R"({"s": "\\\" , \"x\\\\", "t" : 1})", R"({"s":"\\\" , \"x\\\\","t":1})"},
        {R"(["1234567890123456789012 in a string", -1234567890123456789])",
         R"(["1234567890123456789012 in a string",-1234567890123456789])"},
        {R"({"t": "é ✓\n"})", R"({"t":"é ✓\n"})"},
        {R"({"n": -42, "f": 12.5, "small": 0.00000015})", R"({"n":-42,"f":12.5,"small":0.00000015})"},
        {"18446744073709551615", "18446744073709551615"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"18446744073709551616", "1.8446744073709552e+19"},
        {"-9223372036854775809", "-9.223372036854776e+18"},
        {R"({"big": 100000000000000000000, "k": 1})", R"({"big":1e+20,"k":1})"},
        {"[123456789012345680000, 7]", "[1.2345678901234568e+20,7]"},
        {"\"1 2 3\"", "\"1 2 3\""},
        {"null", "null"},
    };
    for (const auto& c : cases) {
        std::string out = "<";
        AppendCompactJson(out, c.stored);
        EXPECT_EQ(out, std::string("<") + c.answered) << c.stored;
        EXPECT_EQ(Json::parse(c.answered), Json::parse(Json::parse(c.stored).dump())) << c.stored;
    }
}

TEST(TextTest, AStringReadsBackAsItself) {
    const std::string cases[] = {"",
                                 "plain",
                                 "a \"quote\"",
                                 "back\\slash",
                                 "tab\tnew\nline\r",
                                 std::string("nul\0bell\x07", 9),
                                 "\x1f\x7f",
                                 "é ✓ 字"};
    for (const auto& s : cases) {
        std::string out;
        AppendJsonString(out, s);
        EXPECT_EQ(Json::parse(out).get<std::string>(), s) << out;
        EXPECT_EQ(out, Json(s).dump()) << "as the tree writes it";
    }
}

} // namespace
