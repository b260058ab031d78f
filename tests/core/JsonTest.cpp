/*
 * Checks the JSON reader and writer against literal text. Records are written with JSON::To
 * (general form) or JSON::UTo (plain form), compared character by character, and read back with
 * JSON::From or JSON::UFrom. Reading fills a freshly constructed value, so many expectations turn
 * on which constructed defaults survive, and the record types here have non-zero defaults to make
 * that visible. The fixture's log capture serves as a second result: a faulty member or element
 * leaves an error line while the read still succeeds. Tests that count lines per input clear the
 * capture before each input.
 */
#include "core/JSON.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

// Shade has explicit values because the expected texts hold them as numbers (Blue is written as
// 2). Skill serves as a dictionary key and appears there by member name.
enum class Shade { Red = 0, Green = 1, Blue = 2 };
enum class Skill { Spreading, SoftwareInstalling, Overclocking, Mining };

} // namespace

// A specialization has to sit in a namespace enclosing the template, hence outside the unnamed
// one. The table decides what a read accepts: "green" finds Green without regard to case, while
// "Pink" and the number 9 match no entry and are refused.
template <> struct pcw::EnumTraits<Shade> {
    static constexpr std::array<EnumMember<Shade>, 3> members{
        {{Shade::Red, "Red"}, {Shade::Green, "Green"}, {Shade::Blue, "Blue"}}};
};
// These names become the object keys of a Dictionary<Skill, int>. On reading, the key "2" also
// stands for Overclocking, whose value is 2.
template <> struct pcw::EnumTraits<Skill> {
    static constexpr std::array<EnumMember<Skill>, 4> members{
        {{Skill::Spreading, "Spreading"},
         {Skill::SoftwareInstalling, "SoftwareInstalling"},
         {Skill::Overclocking, "Overclocking"},
         {Skill::Mining, "Mining"}}};
};

namespace {

using pcw::DateTime;
using pcw::DateTimeKind;
using pcw::Dictionary;
using pcw::JSON;
using pcw::JsonValue;
using pcw::Vector2;

// The defaults differ from an all-zero Box, so {"box", 1} in a result means "left as constructed"
// and {"", 0} means "written as an absent record in the plain form".
struct Box {
    std::string label = "box";
    int count = 1;
    // The order of the list is the order of the members in the written text.
    PCW_FIELDS(Box, label, count)
    friend bool operator==(const Box&, const Box&) = default;
};

struct Part {
    std::string hwHash;
    Shade shade = Shade::Red;
    float price = 0;
    std::vector<int> slots;
    PCW_FIELDS(Part, hwHash, shade, price, slots)
    friend bool operator==(const Part&, const Part&) = default;
};

// Carries one member of nearly each kind the reader and writer treat differently. A default
// changed here shifts the expected results of many tests below.
struct Owner {
    std::string nickname;
    int avatar = 0;
    double dollars = 500;
    float rating = 0.25f;
    bool pending = false;
    std::int64_t score = 0;
    Shade favourite = Shade::Green;
    Box box;
    std::optional<Box> spare;
    // The one constructed element exposes a reader that appends: two stored parts would then come
    // back as three.
    std::vector<Part> parts{Part{"ctor", Shade::Red, 0, {}}};
    // Starts with four entries, so a test can tell merging from replacing. This is also the order
    // in which the keys are written.
    Dictionary<Skill, int> skills{
        {Skill::Spreading, 1}, {Skill::SoftwareInstalling, 1}, {Skill::Overclocking, 1}, {Skill::Mining, 1}};
    Dictionary<int, std::string> levels;
    Vector2 position;
    DateTime created;
    JsonValue requirement;
    std::array<int, 3> triple{};
    std::string note;

    // Spelled out field by field because note needs an option of its own, which leaves it out of
    // the plain form. A member missing from this list is neither written nor read.
    static constexpr auto Fields() {
        return pcw::FieldList(PCW_FIELD(Owner, nickname), PCW_FIELD(Owner, avatar), PCW_FIELD(Owner, dollars),
                              PCW_FIELD(Owner, rating), PCW_FIELD(Owner, pending), PCW_FIELD(Owner, score),
                              PCW_FIELD(Owner, favourite), PCW_FIELD(Owner, box), PCW_FIELD(Owner, spare),
                              PCW_FIELD(Owner, parts), PCW_FIELD(Owner, skills), PCW_FIELD(Owner, levels),
                              PCW_FIELD(Owner, position), PCW_FIELD(Owner, created),
                              PCW_FIELD(Owner, requirement), PCW_FIELD(Owner, triple),
                              PCW_FIELD(Owner, note, pcw::kGeneralOnly));
    }
    // Compares each member, including those the plain form drops, so a member set in SampleOwner
    // but forgotten in Fields() makes the general round trip fail.
    friend bool operator==(const Owner&, const Owner&) = default;
};

// Gives each member a value other than its constructed one, except spare, which stays absent to
// show null in the general form and a zero record in the plain one. GeneralText and PlainText
// spell out this very record, so the three must change together.
Owner SampleOwner() {
    Owner o;
    o.nickname = "Kit \"K\"";
    o.avatar = 3;
    o.dollars = 1234.5;
    o.rating = 500;
    o.pending = true;
    o.score = 9007199254740993; // 2^53 + 1: no detour through double
    o.favourite = Shade::Blue;
    o.box = {"crate", 2};
    o.parts = {{"ab1cd", Shade::Green, 19.99f, {1, 2}}, {"zz9yy", Shade::Red, 0.1f, {}}};
    // The key exists from construction, so its value is replaced in place; the levels keys below
    // are new and are appended.
    o.skills[Skill::Spreading] = 2;
    o.levels[1] = "Novice";
    o.levels[10] = "Master";
    o.position = {10, -3.5f};
    // The fraction counts units of 100 ns: 2'500'000 of them are 0.25 s, written as ".25".
    // FromParts returns an optional, dereferenced here because these parts form a valid date.
    o.created = *DateTime::FromParts(2024, 3, 1, 10, 15, 30, 2'500'000, DateTimeKind::Utc);
    o.requirement = JSON::ToValue(Shade::Blue);
    o.triple = {7, 8, 9};
    o.note = "memo";
    return o;
}

// Shared by both expected texts, since a Part has no member that the plain form leaves out.
constexpr std::string_view kPartsText = R"([{"hwHash":"ab1cd","shade":1,"price":19.99,"slots":[1,2]},)"
                                        R"({"hwHash":"zz9yy","shade":0,"price":0.1,"slots":[]}])";

// The expected general form: dictionaries become objects with their keys as strings, the enum key
// by name but the enum value by number, and the absent spare is null.
std::string GeneralText() {
    return std::string(
               R"({"nickname":"Kit \"K\"","avatar":3,"dollars":1234.5,"rating":500.0,"pending":true,)"
               R"("score":9007199254740993,"favourite":2,"box":{"label":"crate","count":2},"spare":null,)"
               R"("parts":)") +
           std::string(kPartsText) +
           R"(,"skills":{"Spreading":2,"SoftwareInstalling":1,"Overclocking":1,"Mining":1},)"
           R"("levels":{"1":"Novice","10":"Master"},"position":{"x":10.0,"y":-3.5},)"
           R"("created":"2024-03-01T10:15:30.25Z","requirement":2,"triple":[7,8,9],"note":"memo"})";
}

// The expected plain form: skills, levels, created, requirement and note are missing, and the
// absent spare appears as a record with empty label and zero count.
std::string PlainText() {
    return std::string(R"({"nickname":"Kit \"K\"","avatar":3,"dollars":1234.5,"rating":500.0,"pending":true,)"
                       R"("score":9007199254740993,"favourite":2,"box":{"label":"crate","count":2},)"
                       R"("spare":{"label":"","count":0},"parts":)") +
           std::string(kPartsText) + R"(,"position":{"x":10.0,"y":-3.5},"triple":[7,8,9]})";
}

// GoogleTest builds a new fixture for each test, so the capture starts empty every time. The echo
// switch is shared by the whole process, hence TearDown turns it back on; it runs even after a
// failed ASSERT.
class JsonTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Counts captured lines by their marker. The count runs from the start of the test or the last
    // log.Clear(), so later expectations in one test are cumulative.
    size_t ReadErrors() const { return log.Count("[JSON DESERIALIZING ERROR]"); }
    size_t WriteErrors() const { return log.Count("[JSON SERIALIZING ERROR]"); }

    engine::LogCapture log;
};

// ---- the two forms of one record graph -------------------------------------------------------------------

TEST_F(JsonTest, GeneralFormWritesEveryFieldInOrderAndReadsBack) {
    const Owner o = SampleOwner();
    const std::string text = JSON::To(o);
    EXPECT_EQ(text, GeneralText());

    auto back = JSON::From<Owner>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, o);
    EXPECT_EQ(JSON::To(*back), text);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(JsonTest, PlainFormLeavesOutGeneralOnlyMembersAndWritesAbsentRecordsAsZero) {
    const Owner o = SampleOwner();
    const std::string text = JSON::UTo(o);
    EXPECT_EQ(text, PlainText());

    auto back = JSON::UFrom<Owner>(text);
    ASSERT_TRUE(back);
    Owner expected = o;
    const Owner constructed;
    // What the plain form cannot carry decides the expected record: the absent spare comes back as
    // a present Box of zeros, and the members left out keep what the constructor gave them.
    expected.spare = Box{"", 0};
    expected.skills = constructed.skills;
    expected.levels = constructed.levels;
    expected.created = constructed.created;
    expected.requirement = constructed.requirement;
    expected.note = constructed.note;
    EXPECT_EQ(*back, expected);
    EXPECT_EQ(JSON::UTo(*back), text);
}

// Both readers must make the same record of a plain text, although only the general one knows the
// members missing from it.
TEST_F(JsonTest, GeneralReaderAcceptsThePlainForm) {
    const Owner o = SampleOwner();
    auto viaPlain = JSON::From<Owner>(JSON::UTo(o));
    auto plain = JSON::UFrom<Owner>(JSON::UTo(o));
    ASSERT_TRUE(viaPlain && plain);
    EXPECT_EQ(*viaPlain, *plain);
    EXPECT_EQ(ReadErrors(), 0u);
}

struct SkillSet {
    // Marks the whole type, where kGeneralOnly marks a single field. Any record holding a SkillSet
    // then loses that member in the plain form.
    PCW_GENERAL_FORM_ONLY
    Dictionary<Skill, int> steps{{Skill::Mining, 1}};
    PCW_FIELDS(SkillSet, steps)
};
struct Player {
    std::string hash = "h";
    SkillSet skills;
    std::vector<SkillSet> history;
    int level = 1;
    PCW_FIELDS(Player, hash, skills, history, level)
};
// The trait judges a record by its own mark and not by its members: Player counts as plain
// although two of its fields are dropped, one of them a list of SkillSet.
static_assert(!pcw::json_detail::kIsPlainType<SkillSet>);
static_assert(pcw::json_detail::kIsPlainType<Player>);

TEST_F(JsonTest, GeneralOnlyRecordTypesAreLeftOutOfThePlainForm) {
    Player p;
    EXPECT_EQ(JSON::To(p), R"({"hash":"h","skills":{"steps":{"Mining":1}},"history":[],"level":1})");
    EXPECT_EQ(JSON::UTo(p), R"({"hash":"h","level":1})");
    // The plain reader skips skills even when the text has it, so Mining stays at the constructed
    // 1 instead of becoming 4.
    auto back = JSON::UFrom<Player>(R"({"hash":"x","skills":{"steps":{"Mining":4}},"level":2})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hash, "x");
    EXPECT_EQ(*back->skills.steps.Get(Skill::Mining), 1);
    EXPECT_EQ(back->level, 2);
}

// ---- reading into constructed values ---------------------------------------------------------------------

TEST_F(JsonTest, StoredListsReplaceConstructedOnes) {
    // A stored list replaces the constructed "ctor" part, even when the stored list is empty.
    auto empty = JSON::From<Owner>(R"({"parts":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->parts.empty());

    auto two = JSON::From<Owner>(R"({"parts":[{"hwHash":"a"},{"hwHash":"b"}]})");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->parts.size(), 2u);
    EXPECT_EQ(two->parts[0].hwHash, "a");
    EXPECT_EQ(two->parts[1].hwHash, "b");

    // Read, write, read again: nothing accumulates.
    auto again = JSON::From<Owner>(JSON::To(*two));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->parts, two->parts);
}

// Unlike lists, dictionaries merge: the two stored skills overwrite their entries, the two others
// keep 1, and the size stays four.
TEST_F(JsonTest, StoredDictionaryEntriesMergeIntoConstructedOnes) {
    auto o = JSON::From<Owner>(R"({"skills":{"Mining":5,"2":7},"levels":{"3":"Pro"}})");
    ASSERT_TRUE(o);
    // A key the construction made keeps its place; the decimal text of a member works as a key too.
    Dictionary<Skill, int> expected{
        {Skill::Spreading, 1}, {Skill::SoftwareInstalling, 1}, {Skill::Overclocking, 7}, {Skill::Mining, 5}};
    EXPECT_EQ(o->skills, expected);
    EXPECT_EQ(JSON::To(o->skills), R"({"Spreading":1,"SoftwareInstalling":1,"Overclocking":7,"Mining":5})");
    ASSERT_EQ(o->levels.size(), 1u);
    EXPECT_EQ(*o->levels.Get(3), "Pro");
}

// The stored box has no label, so the constructed "box" remains; a reader that built the nested
// record from zero would give an empty label.
TEST_F(JsonTest, NestedRecordsAreFilledInPlace) {
    auto o = JSON::From<Owner>(R"({"box":{"count":3}})");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->box, (Box{"box", 3}));
}

TEST_F(JsonTest, NullLeavesTheMemberAbsent) {
    Owner start = SampleOwner();
    start.spare = Box{"x", 9};
    std::string text = JSON::To(start);
    // The text is edited instead of written by hand, so the null stands among a full set of other
    // members. The assertion below guards replace(), which throws if find() returned npos.
    const std::string spare = R"("spare":{"label":"x","count":9})";
    ASSERT_NE(text.find(spare), std::string::npos);
    text.replace(text.find(spare), spare.size(), R"("spare":null)");
    auto o = JSON::From<Owner>(text);
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->spare);

    // Null empties a string and a list, here removing the constructed part, and does not count as
    // an error.
    auto n = JSON::From<Owner>(R"({"nickname":null,"parts":null,"box":null})");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->nickname, "");
    EXPECT_TRUE(n->parts.empty());
    EXPECT_EQ(n->box, Box{}); // a nested record cannot be absent: it stays as constructed
    EXPECT_EQ(ReadErrors(), 0u);
}

TEST_F(JsonTest, UnknownMembersAreIgnored) {
    auto o = JSON::From<Owner>(R"({"extra":{"deep":[1,2,{"x":null}]},"avatar":4})");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->avatar, 4);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// The two names differ only in case. If the reader ignored case from the start, "Value" would land
// in value, the first field listed.
struct TwoCases {
    int value = 0;
    int Value = 0;
    PCW_FIELDS(TwoCases, value, Value)
};

TEST_F(JsonTest, NamesMatchExactlyFirstThenIgnoringCaseInTheGeneralFormOnly) {
    auto exact = JSON::From<TwoCases>(R"({"Value":5})");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->value, 0);
    EXPECT_EQ(exact->Value, 5);

    auto folded = JSON::From<Owner>(R"({"NICKNAME":"Bo","Avatar":2})");
    ASSERT_TRUE(folded);
    EXPECT_EQ(folded->nickname, "Bo");
    EXPECT_EQ(folded->avatar, 2);

    // The plain reader treats "NICKNAME" as an unknown member, so nickname stays empty while
    // avatar, spelled exactly, is read.
    auto plain = JSON::UFrom<Owner>(R"({"NICKNAME":"Bo","avatar":2})");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->nickname, "");
    EXPECT_EQ(plain->avatar, 2);
}

// The writer emits numbers for enum values, yet a read takes either form, with names matched
// regardless of case, both inside records and at the top level.
TEST_F(JsonTest, EnumsReadFromNumberOrMemberName) {
    auto byName = JSON::From<Owner>(R"({"favourite":"Blue","parts":[{"shade":"green"}]})");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->favourite, Shade::Blue);
    EXPECT_EQ(byName->parts.at(0).shade, Shade::Green);
    EXPECT_EQ(JSON::From<Shade>("2"), Shade::Blue);
    EXPECT_EQ(JSON::From<Shade>(R"("Red")"), Shade::Red);
}

// Has no operator==, and comparing unique_ptr members would compare addresses anyway, so the round
// trip is judged by writing the result again and comparing texts.
struct Kinds {
    std::vector<std::vector<int>> grid;
    std::array<Vector2, 2> corners{};
    Dictionary<std::string, std::vector<Box>> shelves;
    Dictionary<std::int64_t, bool> flags;
    std::vector<std::unique_ptr<Box>> boxes;
    std::shared_ptr<Box> shared;
    std::optional<int> maybe;
    std::uint8_t small = 0;
    std::uint64_t big = 0;
    std::vector<bool> bits;
    std::optional<DateTime> when;
    PCW_FIELDS(Kinds, grid, corners, shelves, flags, boxes, shared, maybe, small, big, bits, when)
};

TEST_F(JsonTest, ContainerKindsRoundTrip) {
    Kinds k;
    k.grid = {{1, 2}, {}, {3}};
    k.corners = {Vector2{1, 2}, Vector2{-1, 0.5f}};
    k.shelves["top"] = {Box{"a", 1}, Box{"b", 2}};
    k.flags[-5] = true;
    // 2^40 does not fit in 32 bits, so the key shows that 64-bit keys survive the trip through
    // their decimal text.
    k.flags[1LL << 40] = false;
    k.boxes.push_back(std::make_unique<Box>(Box{"u", 3}));
    k.boxes.push_back(nullptr);
    k.shared = std::make_shared<Box>(Box{"s", 4});
    k.small = 255;
    // The largest 64-bit unsigned value, which neither a signed 64-bit integer nor a double can
    // hold exactly.
    k.big = 18446744073709551615ull;
    k.bits = {true, false, true};
    const std::string text = JSON::To(k);
    EXPECT_EQ(text, R"({"grid":[[1,2],[],[3]],"corners":[{"x":1.0,"y":2.0},{"x":-1.0,"y":0.5}],)"
                    R"("shelves":{"top":[{"label":"a","count":1},{"label":"b","count":2}]},)"
                    R"("flags":{"-5":true,"1099511627776":false},)"
                    R"("boxes":[{"label":"u","count":3},null],"shared":{"label":"s","count":4},"maybe":null,)"
                    R"("small":255,"big":18446744073709551615,"bits":[true,false,true],"when":null})");
    auto back = JSON::From<Kinds>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(JSON::To(*back), text);
    // The plain form drops the dictionaries and the optional DateTime. A null pointer in a list
    // becomes a zero Box, and an absent optional int becomes 0, so absence cannot be recovered
    // from this text.
    EXPECT_EQ(JSON::UTo(*back), R"({"grid":[[1,2],[],[3]],"corners":[{"x":1.0,"y":2.0},{"x":-1.0,"y":0.5}],)"
                                R"("boxes":[{"label":"u","count":3},{"label":"","count":0}],)"
                                R"("shared":{"label":"s","count":4},"maybe":0,"small":255,)"
                                R"("big":18446744073709551615,"bits":[true,false,true]})");
    // 256 is one past the range of uint8_t. The member keeps 0 instead of wrapping around, and the
    // single error line counted next also shows that the round trip above logged none.
    EXPECT_FALSE(JSON::From<Kinds>(R"({"small":256})")->small);
    EXPECT_EQ(ReadErrors(), 1u);
}

// ---- faulty input ----------------------------------------------------------------------------------------

TEST_F(JsonTest, FaultyMemberKeepsItsValueAndLogsOneLine) {
    struct Case {
        const char* member;
        const char* value;
    };
    // Each value is valid JSON that its member refuses: 4294967296 is 2^32 and exceeds int, 1e300
    // exceeds float, 9 is no Shade, and [1,2] is one element short of the fixed array of three.
    const Case cases[] = {
        {"avatar", R"("abc")"},  {"avatar", "1.5"},          {"avatar", "4294967296"},
        {"favourite", "9"},      {"favourite", R"("Pink")"}, {"rating", R"("high")"},
        {"rating", "1e300"},     {"pending", "1"},           {"box", "[1]"},
        {"parts", R"({"a":1})"}, {"created", R"("soon")"},   {"triple", "[1,2]"},
        {"spare", "7"},          {"skills", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value);
        log.Clear();
        // The faulty member stands between two good ones, as in
        // {"nickname":"Ann","avatar":"abc","score":77}, so score proves that reading goes on after
        // the fault.
        const std::string text =
            std::string(R"({"nickname":"Ann",")") + c.member + "\":" + c.value + R"(,"score":77})";
        auto o = JSON::From<Owner>(text);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->nickname, "Ann");
        EXPECT_EQ(o->score, 77);
        Owner expected;
        expected.nickname = "Ann";
        expected.score = 77;
        // Comparing the whole record shows that a refused value leaves no trace: "skills":[] keeps
        // the four entries, and a wrong parts value keeps the "ctor" part.
        EXPECT_EQ(*o, expected);
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("[JSON DESERIALIZING ERROR]", 0), 0u);
        EXPECT_NE(lines[0].find(c.member), std::string::npos);
        // The line can end with the complete text because these inputs are far shorter than the
        // 200-character excerpt checked in the next test.
        const std::string tail = "; JSON: " + text;
        EXPECT_TRUE(lines[0].ends_with(tail)) << lines[0];
    }
}

TEST_F(JsonTest, ErrorLineCarriesOnlyTheStartOfALongText) {
    const std::string text = R"({"avatar":"abc","nickname":")" + std::string(500, 'n') + "\"}";
    auto o = JSON::From<Owner>(text);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->nickname.size(), 500u);
    const auto lines = log.Matching("[JSON DESERIALIZING ERROR]");
    ASSERT_EQ(lines.size(), 1u);
    const size_t at = lines[0].find("; JSON: ");
    ASSERT_NE(at, std::string::npos);
    // Skips the 8 characters of "; JSON: " to compare just the excerpt.
    EXPECT_EQ(lines[0].substr(at + 8), engine::Excerpt(text, 200));
    EXPECT_LT(lines[0].size(), 300u);
}

struct Account {
    std::string userHash;
    int avatar = 0;
    PCW_FIELDS(Account, userHash, avatar)
};

TEST_F(JsonTest, ErrorLineNeverQuotesThePlayerHash) {
    // The spaces around the colon matter: masking must find the value despite them, and the line
    // must show them unchanged around "***". The record itself still receives the full hash.
    auto a = JSON::From<Account>(R"({"userHash" : "Ab3Kq9ZzTT01pLmN55xYvWq2e","avatar":"abc"})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->userHash, "Ab3Kq9ZzTT01pLmN55xYvWq2e");
    const auto lines = log.Matching("[JSON DESERIALIZING ERROR]");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("Ab3Kq9ZzTT01pLmN55xYvWq2e"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("userHash" : "***")"), std::string::npos) << lines[0];
}

TEST_F(JsonTest, BadListElementIsSkippedAlone) {
    // Four faults are logged: the elements 5 and "c", the slot "x" and the price "?". The first
    // three are dropped from their lists, while the last costs its part only the price.
    auto o = JSON::From<Owner>(
        R"({"parts":[{"hwHash":"a"},5,{"hwHash":"b","slots":[1,"x",3]},"c",{"hwHash":"d","price":"?"}]})");
    ASSERT_TRUE(o);
    ASSERT_EQ(o->parts.size(), 3u);
    EXPECT_EQ(o->parts[0].hwHash, "a");
    EXPECT_EQ(o->parts[1].hwHash, "b");
    EXPECT_EQ(o->parts[1].slots, (std::vector<int>{1, 3}));
    EXPECT_EQ(o->parts[2].hwHash, "d"); // a bad member of an element keeps the element
    EXPECT_EQ(ReadErrors(), 4u);
    // Indexes in the log count positions in the text, not in the result: the part with hash "b" is
    // parts[2] here but o->parts[1] above, because the 5 before it was dropped.
    EXPECT_EQ(log.Count("member 'parts[1]'"), 1u);
    EXPECT_EQ(log.Count("member 'parts[2].slots[1]'"), 1u);
}

// Groups lists by what a null element means: boxes, rows, labels and named cannot hold an absent
// value, maybe and gaps can, and pair has a fixed size from which nothing can be removed.
struct Shelf {
    std::vector<Box> boxes;
    std::vector<std::vector<int>> rows;
    std::vector<std::string> labels;
    Dictionary<std::string, Box> named;
    std::array<Box, 2> pair{};
    std::vector<std::unique_ptr<Box>> maybe;
    std::vector<std::optional<int>> gaps;
    PCW_FIELDS(Shelf, boxes, rows, labels, named, pair, maybe, gaps)
};

TEST_F(JsonTest, NullElementIsDroppedUnlessItsTypeCanBeAbsent) {
    auto s = JSON::From<Shelf>(R"({"boxes":[0,null,"x",{"label":"a"},null],"rows":[[1],null,[]],)"
                               R"("labels":[null,"b"],"named":{"k":null,"m":{"count":5}},)"
                               R"("pair":[null,{"count":7}],"maybe":[null,{"count":2}],"gaps":[null,3]})");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->boxes.size(), 1u) << "no blank box for a null";
    EXPECT_EQ(s->boxes[0].label, "a");
    EXPECT_EQ(s->rows, (std::vector<std::vector<int>>{{1}, {}}));
    EXPECT_EQ(s->labels, (std::vector<std::string>{"b"}));
    ASSERT_EQ(s->named.size(), 1u);
    EXPECT_EQ(s->named.Get("m")->count, 5);
    EXPECT_EQ(s->pair[0], Box{}) << "a fixed list keeps the element it cannot drop";
    EXPECT_EQ(s->pair[1].count, 7);
    // Where the element may be absent, null is its value.
    ASSERT_EQ(s->maybe.size(), 2u);
    EXPECT_FALSE(s->maybe[0]);
    EXPECT_EQ(s->gaps, (std::vector<std::optional<int>>{std::nullopt, 3}));
    // Four from boxes (0, null, "x", null) and one each from rows, labels, named and pair. The
    // nulls in maybe and gaps are ordinary values and add none.
    EXPECT_EQ(ReadErrors(), 8u);
    EXPECT_EQ(log.Count("member 'boxes[1]'"), 1u);
    EXPECT_EQ(log.Count("member 'boxes[4]'"), 1u);
}

TEST_F(JsonTest, BadDictionaryEntryIsSkippedAlone) {
    // Three entries fail: "Juggling" is no Skill, "x" is no int, and "one" is no integer key. The
    // good entries after them are still read, and Mining keeps its constructed 1.
    auto o = JSON::From<Owner>(
        R"({"skills":{"Juggling":3,"Mining":"x","Spreading":4},"levels":{"one":"x","2":"y"}})");
    ASSERT_TRUE(o);
    EXPECT_EQ(*o->skills.Get(Skill::Spreading), 4);
    EXPECT_EQ(*o->skills.Get(Skill::Mining), 1);
    EXPECT_EQ(o->skills.size(), 4u);
    ASSERT_EQ(o->levels.size(), 1u);
    EXPECT_EQ(*o->levels.Get(2), "y");
    EXPECT_EQ(ReadErrors(), 3u);
}

TEST_F(JsonTest, EmptyOrNonJsonTextGivesNoRecord) {
    // Covers cut-off text, a missing value, a surplus closing brace, blanks alone and a string
    // with invalid UTF-8.
    const char* texts[] = {"", "{", "not json", R"({"avatar":})", "[1,2", "{\"a\":1}}", "  ", "\"\xff\""};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        log.Clear();
        EXPECT_FALSE(JSON::From<Owner>(t));
        EXPECT_FALSE(JSON::UFrom<Owner>(t));
        // Both readers ran on the text, each logging one line. The empty text is the exception: it
        // gives no record but also no error line.
        EXPECT_EQ(ReadErrors(), *t ? 2u : 0u);
    }
    // Well-formed JSON of the wrong kind at the top level gives no value either, unlike a wrong
    // member, which keeps its default. A number in quotes is not taken for an int.
    EXPECT_FALSE(JSON::From<Owner>("null"));
    EXPECT_FALSE(JSON::From<Owner>("5"));
    EXPECT_FALSE(JSON::From<int>(R"("5")"));
}

struct Node {
    int v = 0;
    std::unique_ptr<Node> next;
    PCW_FIELDS(Node, v, next)
};

// Builds a chain of the given number of objects: Nested(3) is {"next":{"next":{"v":1}}}. Needs
// levels >= 1, since 0 would turn the brace count below into a huge size_t.
std::string Nested(int levels) {
    std::string s;
    for (int i = 1; i < levels; ++i)
        s += R"({"next":)";
    s += R"({"v":1})";
    // One brace less than levels, because the innermost object closes itself.
    s += std::string(static_cast<size_t>(levels - 1), '}');
    return s;
}

// Counts the node passed in as well, so a node without next has length 1 and the result compares
// directly with kMaxDepth.
int ChainLength(const Node& n) {
    int len = 1;
    for (const Node* p = n.next.get(); p; p = p->next.get())
        ++len;
    return len;
}

TEST_F(JsonTest, NestingIsLimited) {
    auto atLimit = JSON::From<Node>(Nested(JSON::kMaxDepth));
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(ChainLength(*atLimit), JSON::kMaxDepth);
    EXPECT_EQ(ReadErrors(), 0u);

    EXPECT_FALSE(JSON::From<Node>(Nested(JSON::kMaxDepth + 1)));
    // A long run of open brackets must end in an ordinary refusal with one log line, not in
    // recursion as deep as the input.
    EXPECT_FALSE(JSON::From<Node>(std::string(100000, '[')));
    EXPECT_EQ(ReadErrors(), 2u);

    // The writer never produces what the reader refuses.
    Node root;
    Node* tail = &root;
    // Makes 301 nodes with the root, which the test needs to be more than kMaxDepth. The writer
    // cuts the chain with one error line, and what remains is exactly as deep as the reader
    // accepts.
    for (int i = 0; i < 300; ++i) {
        tail->next = std::make_unique<Node>();
        tail = tail->next.get();
    }
    const std::string text = JSON::To(root);
    EXPECT_EQ(WriteErrors(), 1u);
    auto back = JSON::From<Node>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(ChainLength(*back), JSON::kMaxDepth);
}

TEST_F(JsonTest, TextOverTheSizeCapIsRefused) {
    const std::string text = JSON::To(SampleOwner());
    // The optional second argument is the largest accepted size, inclusive: one byte less than the
    // text is refused, the exact size passes.
    EXPECT_FALSE(JSON::From<Owner>(text, text.size() - 1));
    EXPECT_FALSE(JSON::UFrom<Owner>(text, 16));
    EXPECT_EQ(ReadErrors(), 2u);
    EXPECT_TRUE(JSON::From<Owner>(text, text.size()));
}

// The plain form writes an absent record as zeros, and a zero Node again has an absent next, so
// following that rule without a stop would not end. The size bound shows that the expansion is cut
// early.
TEST_F(JsonTest, PlainFormOfAnAbsentRecursiveRecordStops) {
    const std::string text = JSON::UTo(Node{});
    EXPECT_TRUE(JSON::From<Node>(text));
    EXPECT_LT(text.size(), 200u);
}

struct Loop {
    int v = 1;
    std::shared_ptr<Loop> next;
    PCW_FIELDS(Loop, v, next)
};

TEST_F(JsonTest, RecordThatRefersBackIsCutWithOneErrorLine) {
    auto a = std::make_shared<Loop>();
    a->next = std::make_shared<Loop>();
    a->next->v = 2;
    // Closes the ring: a refers to the second record, which refers back to a. The writer puts null
    // where a would appear again.
    a->next->next = a;
    EXPECT_EQ(JSON::To(a), R"({"v":1,"next":{"v":2,"next":null}})");
    EXPECT_EQ(WriteErrors(), 1u);
    // Breaks the ring by hand; otherwise the two shared_ptr would keep each other's record alive
    // and neither would be freed.
    a->next->next.reset();
}

// ---- numbers ---------------------------------------------------------------------------------------------

TEST_F(JsonTest, FloatsAreWrittenShortestWithAPointOnWholeNumbers) {
    struct Case {
        float value;
        const char* text;
    };
    // A whole number gets ".0" so that it still reads as a floating value, negative zero keeps its
    // sign, and very large or small magnitudes use an exponent, which already marks them and needs
    // no point.
    const Case cases[] = {
        {500.0f, "500.0"}, {0.25f, "0.25"},     {0.1f, "0.1"},
        {-3.5f, "-3.5"},   {19.99f, "19.99"},   {16777216.0f, "16777216.0"},
        {1e20f, "1e+20"},  {1e-7f, "1e-07"},    {0.0f, "0.0"},
        {-0.0f, "-0.0"},   {1e6f, "1000000.0"}, {3.4028235e38f, "3.4028235e+38"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JSON::To(c.value), c.text);
    EXPECT_EQ(JSON::UTo(500.0f), "500.0");
    EXPECT_EQ(JSON::To(0.1), "0.1");
    EXPECT_EQ(JSON::To(1e6), "1000000.0");
    EXPECT_EQ(JSON::To(123.456), "123.456");
    EXPECT_EQ(JSON::To(1.0 / 3), "0.3333333333333333");
}

// Whole numbers take a quicker way to their text; it must be the very text the general way gives.
TEST_F(JsonTest, WholeNumbersAreWrittenAsTheirShortestText) {
    // The writer's general way: positional for ordinary magnitudes, and a point on whole numbers.
    auto general = [](auto v) {
        char buf[64];
        const auto a = std::fabs(v);
        // Valid as a reference for whole numbers only: fixed form would give 0.0000001 for 1e-7,
        // where the writer gives 1e-07. From 1e15 on, to_chars picks the shorter form: 1e15
        // becomes "1e+15", but 1e15 + 1 stays positional.
        const auto r = a < 1e15 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                                : std::to_chars(buf, buf + sizeof buf, v);
        std::string text(buf, r.ptr);
        // Adds the point only where the text has neither point nor exponent: "500" becomes
        // "500.0", "1e+15" stays.
        if (text.find_first_of(".e") == std::string::npos) text += ".0";
        return text;
    };
    // A fixed seed, so a failure repeats on the next run with the same library.
    std::mt19937 rng(11);
    std::vector<float> floats;
    std::vector<double> doubles;
    // Around every power of two up to where whole floats stop being 1 apart (past it the general way
    // pads shortest digits with zeros), and doubles to past the switch to the exponent form.
    for (int e = 0; e <= 23; ++e)
        for (float d : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f})
            floats.push_back(std::ldexp(1.0f, e) + d);
    for (float d : {1.0f, 2.0f, 3.0f})
        floats.push_back(16777216.0f - d);
    // From 2^53 on, adding 1 can round back to the same double; the list then merely holds
    // duplicates.
    for (int e = 0; e <= 55; ++e)
        for (double d : {-2.0, -1.0, 0.0, 1.0, 2.0})
            doubles.push_back(std::ldexp(1.0, e) + d);
    // Both sides of the general way's switch: 999999999999999 is still fixed, 1e15 is not.
    for (double d : {-1.0, 0.0, 1.0})
        doubles.push_back(1e15 + d);
    std::uniform_real_distribution<float> anyFloat(0.0f, 16777215.0f);
    std::uniform_real_distribution<double> anyDouble(0.0, 2e16);
    for (int i = 0; i < 20000; ++i) {
        // trunc() makes the random values whole, as the quicker way applies to whole numbers. The
        // range for doubles reaches past 1e15 to cover both forms.
        floats.push_back(std::trunc(anyFloat(rng)));
        doubles.push_back(std::trunc(anyDouble(rng)));
    }
    for (float f : floats)
        for (float v : {f, -f})
            ASSERT_EQ(JSON::To(v), general(v)) << v;
    for (double d : doubles)
        for (double v : {d, -d})
            ASSERT_EQ(JSON::To(v), general(v)) << v;
}

TEST_F(JsonTest, EveryFloatReadsBackBitForBit) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    int checked = 0;
    while (checked < 20000) {
        // Random bit patterns reach tiny, huge and subnormal values alike, which a uniform range
        // of numbers would hardly hit.
        const float f = std::bit_cast<float>(bits(rng));
        // NaN and infinity are written as zero and cannot round-trip. They are skipped before the
        // count goes up, so 20000 finite values are really checked.
        if (!std::isfinite(f)) continue;
        ++checked;
        auto back = JSON::From<float>(JSON::To(f));
        ASSERT_TRUE(back);
        // Compares bits because == takes 0.0 and -0.0 as equal and would miss a lost sign.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(f)) << JSON::To(f);
    }
    for (float f : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()})
        EXPECT_EQ(JSON::From<float>(JSON::To(f)), f) << JSON::To(f);
    // Just above the largest float: the reader refuses it instead of rounding to infinity.
    EXPECT_FALSE(JSON::From<float>("3.4028236e38"));
    for (int i = 0; i < 5000; ++i) {
        const double d = std::bit_cast<double>((std::uint64_t{bits(rng)} << 32) | bits(rng));
        if (!std::isfinite(d)) continue;
        auto back = JSON::From<double>(JSON::To(d));
        ASSERT_TRUE(back);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(d)) << JSON::To(d);
    }
}

TEST_F(JsonTest, NonFiniteNumbersAreWrittenAsZeroWithALogLine) {
    // JSON has no notation for NaN or infinity, so the writer substitutes 0.0, which keeps the
    // text readable, and names the member in its error line.
    Part p{"nan", Shade::Red, std::numeric_limits<float>::quiet_NaN(), {}};
    const std::string text = JSON::To(p);
    EXPECT_EQ(text, R"({"hwHash":"nan","shade":0,"price":0.0,"slots":[]})");
    EXPECT_EQ(WriteErrors(), 1u);
    EXPECT_EQ(log.Count("'price'"), 1u);
    EXPECT_TRUE(JSON::From<Part>(text));

    EXPECT_EQ(JSON::UTo(std::numeric_limits<double>::infinity()), "0.0");
    EXPECT_EQ(JSON::To(-std::numeric_limits<float>::infinity()), "0.0");
    EXPECT_EQ(WriteErrors(), 3u);
}

TEST_F(JsonTest, ValueKindsReadDirectly) {
    EXPECT_EQ(JSON::From<int>("42"), 42);
    // A number with a zero fraction is accepted for an int, whereas avatar refuses 1.5 in the
    // faulty-member test.
    EXPECT_EQ(JSON::From<int>("42.0"), 42);
    EXPECT_EQ(JSON::From<float>("0.25"), 0.25f);
    EXPECT_EQ(JSON::From<float>("7"), 7.0f);
    EXPECT_EQ(JSON::To(Vector2{10, -3.5f}), R"({"x":10.0,"y":-3.5})");
    EXPECT_EQ(JSON::From<Vector2>(R"({"x":10.0,"y":-3.5})"), (Vector2{10, -3.5f}));
    EXPECT_EQ(JSON::From<Vector2>(R"({"y":2})"), (Vector2{0, 2}));
}

// ---- texts, date-times, untyped members ------------------------------------------------------------------

TEST_F(JsonTest, StringsAreEscapedAndUtf8PassesThrough) {
    const std::string s = "q\"b\\s/\n\r\t\b\f\x01\x1f\x7f é € 😀";
    const std::string text = JSON::To(s);
    EXPECT_EQ(text, "\"q\\\"b\\\\s/\\n\\r\\t\\b\\f\\u0001\\u001f\x7f é € 😀\"");
    EXPECT_EQ(JSON::From<std::string>(text), s);
    EXPECT_EQ(WriteErrors(), 0u);
}

TEST_F(JsonTest, InvalidUtf8IsRepairedSoTheTextStaysReadable) {
    const char* bad[] = {"a\xff", "\xc3", "\xed\xa0\x80", "\xc0\xaf", "\xf4\x90\x80\x80"};
    for (const char* s : bad) {
        SCOPED_TRACE(s);
        log.Clear();
        const std::string text = JSON::To(std::string(s));
        // One line per string, even where several bytes are bad.
        EXPECT_EQ(WriteErrors(), 1u);
        auto back = JSON::From<std::string>(text);
        ASSERT_TRUE(back);
        // These bytes are UTF-8 for U+FFFD, the replacement character, so the repaired text is
        // valid and shows where something was lost.
        EXPECT_NE(back->find("\xEF\xBF\xBD"), std::string::npos);
    }
}

TEST_F(JsonTest, DateTimesAreWrittenInIsoForm) {
    struct Case {
        std::optional<DateTime> value;
        const char* text;
    };
    // The kind decides the ending: Utc gives Z, Local gives its offset in minutes as hours and
    // minutes (-330 is -05:30), and without a kind nothing follows. Up to seven fraction digits
    // are written, without trailing zeros.
    const Case cases[] = {
        {DateTime{}, R"("0001-01-01T00:00:00")"},
        {DateTime::FromParts(2024, 3, 1, 10, 15, 30, 2'500'000, DateTimeKind::Utc),
         R"("2024-03-01T10:15:30.25Z")"},
        {DateTime::FromParts(2023, 12, 31, 23, 59, 59, 1, DateTimeKind::Local, 120),
         R"("2023-12-31T23:59:59.0000001+02:00")"},
        {DateTime::FromParts(2000, 2, 29, 8, 0, 0, 0, DateTimeKind::Local, -330),
         R"("2000-02-29T08:00:00-05:30")"},
        {DateTime::FromParts(9999, 12, 31, 23, 59, 59, 9'999'999), R"("9999-12-31T23:59:59.9999999")"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.value);
        EXPECT_EQ(JSON::To(*c.value), c.text);
        EXPECT_EQ(JSON::From<DateTime>(c.text), c.value);
    }
}

TEST_F(JsonTest, UntypedMemberKeepsTheJsonOfItsValue) {
    Owner o;
    o.requirement = JSON::ToValue(Shade::Blue);
    auto back = JSON::From<Owner>(JSON::To(o));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->requirement.text, "2");
    EXPECT_EQ(JSON::From<Shade>(back->requirement), Shade::Blue);

    auto spaced = JSON::From<Owner>(R"({"requirement": { "size" : [ 16, 1.50 ], "name":"x" } })");
    ASSERT_TRUE(spaced);
    // The value is stored in compact form, not as a copy of the source: blanks are gone and 1.50
    // has become 1.5, while member order and the integer 16 are kept.
    EXPECT_EQ(spaced->requirement.text, R"({"size":[16,1.5],"name":"x"})");

    // The stored text is not valid JSON and would spoil the whole document if copied into it. The
    // writer puts null in its place and logs one error line.
    o.requirement = JsonValue("{oops");
    const std::string text = JSON::To(o);
    EXPECT_NE(text.find(R"("requirement":null)"), std::string::npos);
    EXPECT_EQ(WriteErrors(), 1u);
    EXPECT_TRUE(JSON::From<Owner>(text));
}

// A constructor that itself reads JSON while a read is walking its document.
struct ReadsInConstructor {
    // Runs for each list element the outer read constructs, so that read must not share working
    // state with this one that the inner call could overwrite.
    int seed = JSON::From<int>("11").value_or(0);
    std::string name;
    PCW_FIELDS(ReadsInConstructor, seed, name)
};

TEST_F(JsonTest, ReadInsideARead) {
    // The first element has no seed and keeps the 11 from its constructor; the second one's stored
    // 3 replaces it. Its name "b" is read after the inner read, which shows the outer document is
    // still intact.
    auto list = JSON::From<std::vector<ReadsInConstructor>>(R"([{"name":"a"},{"name":"b","seed":3}])");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].seed, 11);
    EXPECT_EQ((*list)[1].name, "b");
    EXPECT_EQ((*list)[1].seed, 3);
}

} // namespace
