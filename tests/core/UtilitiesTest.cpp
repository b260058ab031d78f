/*
 * Exercises the small helpers of the core: random picks, weighted choice, shuffles, generated
 * words and names, text formatting, rotations and deep copies. Random results are checked by
 * drawing many times and comparing counts or sets with what an even draw would give. The fixture
 * reseeds the shared generator before each test, so those draws do not depend on which tests ran
 * earlier. The name tests add an engine and load the shared name lists before generating from
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/AvarageValueCalculator.h"
#include "core/EditorHelper.h"
#include "core/Fields.h"
#include "core/ListExtension.h"
#include "core/Random.h"
#include "core/RandomHelper.h"
#include "core/RandomManager.h"
#include "core/RandomNameGenerator.h"
#include "core/TextUtility.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace pcw {
namespace {

// Reseeding in SetUp gives each test the same starting state of the shared generator. Log echo is
// off because several tests provoke logged errors on purpose, and TearDown turns it back on for
// the tests that follow.
class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Shared().Seed(20240611);
        engine::Log::SetEcho(false);
    }
    void TearDown() override { engine::Log::SetEcho(true); }
};

bool IsHashChar(char c) {
    return EditorHelper::kHashAlphabet.find(c) != std::string_view::npos;
}

// Lengths of zero or less give an empty text. For longer ones, each of the 62 characters must be
// able to appear at each position, the first and last included.
TEST_F(UtilitiesTest, UserHashHasItsLengthAndEveryCharacterAtEveryPosition) {
    EXPECT_EQ(EditorHelper::createUserHash(0), "");
    EXPECT_EQ(EditorHelper::createUserHash(-3), "");
    EXPECT_EQ(EditorHelper::kHashAlphabet.size(), 62u);

    // One set per position, so a character that cannot occur at one place is not hidden by its use
    // at another. With 3000 hashes each character is expected about 3000 / 62 = 48 times per
    // position, so a gap by chance is practically ruled out.
    std::array<std::set<char>, 5> seen;
    for (int i = 0; i < 3000; ++i) {
        std::string hash = EditorHelper::createUserHash(5);
        ASSERT_EQ(hash.size(), 5u);
        for (size_t p = 0; p < 5; ++p) {
            ASSERT_TRUE(IsHashChar(hash[p])) << hash;
            seen[p].insert(hash[p]);
        }
    }
    for (const auto& s : seen)
        EXPECT_EQ(s.size(), 62u);
}

// An empty source gives an empty optional, not a default element or index 0. The loop below can
// therefore dereference the picks, as its list has four elements.
TEST_F(UtilitiesTest, UniformPicksCoverTheListAndGiveNoneWhenEmpty) {
    const std::vector<std::string> empty;
    EXPECT_FALSE(EditorHelper::SelectRandomFromList(empty).has_value());
    EXPECT_FALSE(ListExtension::Random(empty).has_value());
    EXPECT_FALSE(RandomManager<int>({}).SelectRandomFromList({}).has_value());
    EXPECT_FALSE(EditorHelper::SelectRandomIndex(0).has_value());

    EXPECT_EQ(EditorHelper::SelectRandomFromList(std::vector<int>{7}), 7);

    const std::vector<int> list{10, 20, 30, 40};
    std::map<int, int> counts;
    // Both pickers add to the same tally, so 8000 rounds make 16000 picks. Shared among four
    // values that is 4000 each, which is n / 2, and n / 20 allows 400 either way.
    const int n = 8000;
    for (int i = 0; i < n; ++i) {
        counts[*EditorHelper::SelectRandomFromList(list)]++;
        counts[*ListExtension::Random(list)]++;
    }
    ASSERT_EQ(counts.size(), 4u);
    for (auto [value, count] : counts)
        EXPECT_NEAR(count, n / 2, n / 20) << value;

    // Fixed arrays and braced lists work too.
    const std::array<char, 2> arr{'x', 'y'};
    EXPECT_TRUE(EditorHelper::SelectRandomFromList(arr).has_value());
    EXPECT_TRUE(EditorHelper::SelectRandomFromList({1, 2, 3}).has_value());
}

// Runs the shuffle 300 times and returns the distinct orders seen. Each result is sorted as a copy
// and compared with 1, 2, 3, so a lost or doubled element fails at once. With six possible orders,
// each is expected about 50 times.
std::set<std::vector<int>> Orders(auto shuffle) {
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 300; ++i) {
        auto result = shuffle();
        auto sorted = result;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        orders.insert(result);
    }
    return orders;
}

// The two shuffles treat their input differently: ShuffleList takes the elements out of the list
// it is given, while Mix returns a new list.
TEST_F(UtilitiesTest, ShuffleListEmptiesItsArgumentAndMixLeavesIt) {
    auto shuffled = Orders([] {
        // Built anew inside the lambda, since the call leaves it empty and a shared list would
        // have nothing left for the second round.
        std::vector<int> list{1, 2, 3};
        auto result = EditorHelper::ShuffleList(list);
        EXPECT_TRUE(list.empty());
        return result;
    });
    EXPECT_EQ(shuffled.size(), 6u); // every order occurs

    const std::vector<int> source{1, 2, 3};
    auto mixed = Orders([&] { return ListExtension::Mix(source); });
    EXPECT_EQ(mixed.size(), 6u);
    EXPECT_EQ(source, (std::vector<int>{1, 2, 3}));

    EXPECT_TRUE(EditorHelper::ShuffleList(std::vector<int>{}).empty());
    EXPECT_TRUE(ListExtension::Mix(std::vector<int>{}).empty());
}

// The result counts from 0 to number - 1, whatever the list holds: six nines with 4 still give 0,
// 1, 2, 3. Zero and negative numbers give an empty list.
TEST_F(UtilitiesTest, RangeIgnoresItsListArgument) {
    struct Case {
        std::vector<int> list;
        int number;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{}, 4, {0, 1, 2, 3}}, {{9, 9, 9, 9, 9, 9}, 4, {0, 1, 2, 3}}, {{5}, 1, {0}}, {{1, 2}, 0, {}},
        {{1, 2}, -3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListExtension::Range(c.list, c.number), c.expected) << c.number;
}

// The result is min + (max - min) * value, with value free to leave 0 to 1: 10 + 10 * 1.5 = 25. A
// reversed range works too: 20 - 10 * 0.25 = 17.5.
TEST_F(UtilitiesTest, SelectValueFromRangeDoesNotClamp) {
    struct Case {
        float min, max, value, expected;
    };
    const Case cases[] = {
        {10, 20, 0.5f, 15}, {10, 20, 0, 10}, {10, 20, 1.5f, 25}, {10, 20, -1, 0}, {20, 10, 0.25f, 17.5f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(EditorHelper::SelectValueFromRange(c.min, c.max, c.value), c.expected) << c.value;
}

// None must keep the value 0, because a roll that no weight covers gives the enum's zero member.
// The tests tell "nothing won" from a real prize by it.
enum class Prize { None = 0, Common, Rare, Epic, Legend };

// A roll from 0 to 100 goes to the first entry whose running total of weights reaches it. Roll 51
// passes Common's 50 and stops at Rare, whose total is 50 + 25 = 75; roll 90 still belongs to
// Epic, as 75 + 15 = 90.
TEST_F(UtilitiesTest, WeightedChoiceWalksTheWeightsInOrder) {
    const RandomManager<Prize> chooser(
        {{Prize::Common, 50}, {Prize::Rare, 25}, {Prize::Epic, 15}, {Prize::Legend, 10}});
    // Both ends belong to the band, so each limit is tested from both sides.
    struct Band {
        int from, to;
        Prize expected;
    };
    for (Band b : {Band{0, 50, Prize::Common}, Band{51, 75, Prize::Rare}, Band{76, 90, Prize::Epic},
                   Band{91, 100, Prize::Legend}})
        for (int roll = b.from; roll <= b.to; ++roll)
            EXPECT_EQ(chooser.GenerateForRoll(roll), b.expected) << roll;

    // A single zero weight wins only the roll 0; every other roll gives the enum's member 0.
    const RandomManager<Prize> zero({{Prize::Epic, 0}});
    EXPECT_EQ(zero.GenerateForRoll(0), Prize::Epic);
    for (int roll = 1; roll <= 100; ++roll)
        EXPECT_EQ(zero.GenerateForRoll(roll), Prize::None);

    // Weights short of 100 leave the high rolls to the default.
    const RandomManager<Prize> short_({{Prize::Rare, 30}, {Prize::Epic, 20}});
    // The totals are 30 and then 50, so 50 is the last roll covered and 51 falls through.
    EXPECT_EQ(short_.GenerateForRoll(50), Prize::Epic);
    EXPECT_EQ(short_.GenerateForRoll(51), Prize::None);
}

TEST_F(UtilitiesTest, WeightedChoiceFollowsTheWeightsOverManyDraws) {
    const RandomManager<Prize> chooser(
        {{Prize::Common, 50}, {Prize::Rare, 25}, {Prize::Epic, 15}, {Prize::Legend, 10}});
    std::map<Prize, int> counts;
    // There are 101 possible rolls, 0 to 100, so this is 1000 draws for each. Common also owns
    // roll 0 and so gets 51 rolls, hence 51000 and not 50000.
    const int n = 101000;
    for (int i = 0; i < n; ++i)
        counts[chooser.Generate()]++;
    // Expected shares: (50 + 1) / 101, 25 / 101, 15 / 101, 10 / 101.
    EXPECT_NEAR(counts[Prize::Common], 51000, 1500);
    // The margins are many times the usual scatter, which is below 160 for these counts, so they
    // catch a wrong share and not ordinary chance.
    EXPECT_NEAR(counts[Prize::Rare], 25000, 1000);
    EXPECT_NEAR(counts[Prize::Epic], 15000, 800);
    EXPECT_NEAR(counts[Prize::Legend], 10000, 700);
    // The weights add up to 100, so no roll is left over for the default.
    EXPECT_EQ(counts[Prize::None], 0);
}

// Each test writes a line of the form "[RQ] [...] < [probability]". The comparison is strict, so
// probability 0 must fail in all 50 tries.
TEST_F(UtilitiesTest, RandomByProbabilityLogsEveryTest) {
    engine::LogCapture log;
    for (int i = 0; i < 50; ++i)
        EXPECT_FALSE(RandomHelper::RandomByProbability(0.0f));
    EXPECT_EQ(log.Count("[RQ] ["), 50u);
    EXPECT_NE(log.Lines().back().find("] < [0]"), std::string::npos) << log.Lines().back();

    log.Clear();
    int passed = 0;
    for (int i = 0; i < 4000; ++i)
        passed += RandomHelper::RandomByProbability(0.25f);
    // 4000 * 0.25 = 1000 passes are expected, with a usual scatter of about 27, so 120 leaves more
    // than four times that.
    EXPECT_NEAR(passed, 1000, 120);
    const std::string line = log.Lines().front();
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix of the line.
    EXPECT_EQ(line.rfind("[RQ] [", 0), 0u) << line;
    EXPECT_NE(line.find("] < [0.25]"), std::string::npos) << line;

    int trues = 0;
    for (int i = 0; i < 4000; ++i)
        trues += RandomHelper::RandomBool();
    EXPECT_NEAR(trues, 2000, 150);
}

TEST_F(UtilitiesTest, RunningAverage) {
    AvarageValueCalculator fresh;
    // With nothing added the average is 0 instead of a division by zero.
    EXPECT_EQ(fresh.Calculate(), 0.0f);

    AvarageValueCalculator avg;
    avg.Add(2);
    avg.Add(4);
    EXPECT_EQ(avg.summ, 6.0f);
    EXPECT_EQ(avg.count, 2.0f);
    EXPECT_EQ(avg.Calculate(), 3.0f);

    // The sum is 0 after two values, but the count must stay 2. The third value then gives 3 / 3 =
    // 1; starting over at a zero sum would give 3.
    AvarageValueCalculator cancel; // values that sum to 0 still count
    cancel.Add(5);
    cancel.Add(-5);
    cancel.Add(3);
    EXPECT_EQ(cancel.Calculate(), 1.0f);
}

// Splits a generated word into its consonant-vowel pairs; empty when it is not such a word.
// Two-letter entries come first so "sh" is not read as "s" (no single consonant is followed by
// "h" in a valid word, as a vowel must follow).
std::vector<std::string> Pairs(const std::string& word) {
    // The word must split fully, without leftovers: "SHaeko" gives "SHae" and "ko". The vowels
    // need the same ordering, "ae" before "a", and "y" counts as a vowel here.
    static const std::vector<std::string> consonants{"sh", "zh", "b", "c", "d", "f", "g", "h", "j", "k", "l",
                                                     "m",  "n",  "p", "q", "r", "s", "t", "v", "w", "x"};
    static const std::vector<std::string> vowels{"ae", "a", "e", "i", "o", "u", "y"};
    std::string lower;
    for (char c : word)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Moves the position forward only on a match. At the end of the word the compared part is
    // empty and matches nothing, so a word that ends in a consonant is rejected without reading
    // past the end.
    auto take = [&](size_t& at, const std::vector<std::string>& from) {
        for (const auto& e : from)
            if (lower.compare(at, e.size(), e) == 0) {
                at += e.size();
                return true;
            }
        return false;
    };
    std::vector<std::string> pairs;
    size_t at = 0;
    while (at < word.size()) {
        const size_t start = at;
        if (!take(at, consonants) || !take(at, vowels)) return {};
        // Cut from the original word and not from the lowered copy, because the caller checks the
        // letter case of the first pair.
        pairs.push_back(word.substr(start, at - start));
    }
    return pairs;
}

// The length is rounded up to whole pairs, with one pair as the minimum: 3 gives 2 pairs, 5 gives
// 3, and -1 gives 1.
TEST_F(UtilitiesTest, GenerateNameMakesConsonantVowelPairs) {
    struct Case {
        int len;
        size_t pairs;
    };
    for (Case c :
         {Case{-1, 1}, Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 3}, Case{8, 4}})
        for (int i = 0; i < 50; ++i) {
            const std::string word = EditorHelper::GenerateName(c.len);
            auto pairs = Pairs(word);
            // Must stop the test on a mismatch: a word that does not split gives no pairs, and
            // front() below needs at least one.
            ASSERT_EQ(pairs.size(), c.pairs) << c.len << " " << word;
            // The first consonant is upper case as a whole ("SH"), everything after it lower case.
            const std::string& first = pairs.front();
            // An upper-case second letter means a two-letter consonant, as a vowel in that place
            // is lower case: "SHa" gives 2, "Ba" gives 1. The loop then requires upper case before
            // that index and lower case from it on.
            size_t consonantLength =
                (first.size() >= 2 && std::isupper(static_cast<unsigned char>(first[1]))) ? 2 : 1;
            for (size_t k = 0; k < word.size(); ++k)
                EXPECT_EQ(std::isupper(static_cast<unsigned char>(word[k])) != 0, k < consonantLength)
                    << word;
        }
}

// A width pads the value, on the left for 4 and on the right for -4. A number format such as F2
// leaves the text as it is, since the values are already texts. A placeholder that cannot be
// filled stays in the output and is logged, while the good ones around it are still filled.
TEST_F(UtilitiesTest, TextFormatFillsNumberedPlaceholders) {
    struct Case {
        const char* format;
        std::vector<std::string> values;
        const char* expected;
        bool logged;
    };
    const Case cases[] = {
        {"{0} / {1}", {"3", "5"}, "3 / 5", false},
        {"{1}-{0}-{1}", {"a", "b"}, "b-a-b", false},
        {"{{0}} is {0}", {"x"}, "{0} is x", false},
        {"[{0,4}][{0,-4}]", {"ab"}, "[  ab][ab  ]", false},
        {"{0:F2}$", {"1.50"}, "1.50$", false},
        {"", {"a"}, "", false},
        {"{2} of {0}", {"a", "b"}, "{2} of a", true},
        {"{x}", {"a"}, "{x}", true},
        {"{0", {"a"}, "{0", true},
        {"{0,99999999}", {"a"}, "{0,99999999}", true},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so a logged error counts only for the format that caused it.
        engine::LogCapture log;
        EXPECT_EQ(TextUtility::Format(c.format, c.values), c.expected) << c.format;
        EXPECT_EQ(log.Count("[TEXT UTILITY]") > 0, c.logged) << c.format;
    }
    TextUtility field;
    // The same formatting through an object: SetValue fills the stored format and returns the
    // text.
    field.textFormat = "Level {0}";
    EXPECT_EQ(field.SetValue({"7"}), "Level 7");
}

// Same rotation: q and -q turn every vector alike.
::testing::AssertionResult SameRotation(const engine::Quaternion& a, const engine::Quaternion& b) {
    // For unit quaternions the dot product is the cosine of half the angle between the two
    // rotations, and the absolute value makes q and -q equal. The tolerance lets through a
    // difference of about half a degree.
    if (std::abs(engine::Quaternion::Dot(a, b)) > 1 - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
           << ", " << b.z << ", " << b.w << ")";
}

TEST_F(UtilitiesTest, EulerAnglesTurnAboutZThenXThenY) {
    // The sine and cosine of 45 degrees: a quaternion holds half the angle, so a turn by 90
    // degrees has this value in both w and its axis component.
    const float h = std::sqrt(0.5f);
    struct Case {
        float x, y, z;
        engine::Quaternion expected;
    };
    // Angles are in degrees, in the order x, y, z. The 360 row needs the comparison that ignores
    // sign, because half of 360 is 180 and its cosine makes w -1 instead of 1.
    const Case cases[] = {
        {0, 0, 0, {0, 0, 0, 1}},
        {90, 0, 0, {h, 0, 0, h}},
        {0, 90, 0, {0, h, 0, h}},
        {0, 0, 90, {0, 0, h, h}},
        {180, 0, 0, {1, 0, 0, 0}},
        {0, -90, 0, {0, -h, 0, h}},
        {90, 90, 0, {0.5f, 0.5f, -0.5f, 0.5f}},
        {0, 90, 90, {0.5f, 0.5f, 0.5f, 0.5f}},
        {0, 360, 0, {0, 0, 0, 1}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameRotation(EditorHelper::Vector3ToQuaternion(c.x, c.y, c.z), c.expected))
            << c.x << " " << c.y << " " << c.z;

    // The order shows on a vector: a combined turn equals z first, then x, then y.
    using engine::Quaternion;
    using engine::Vector3;
    // Three different angles and a vector without a zero component, so that applying the turns in
    // another order gives a visibly different result.
    const Vector3 v{0.3f, -1.2f, 2.0f};
    const Quaternion q = EditorHelper::Vector3ToQuaternion(30, 45, 60);
    // The innermost product acts first, so the vector turns about z, then x, then y.
    const Vector3 stepwise =
        Quaternion::AngleAxis(45, Vector3::up()) *
        (Quaternion::AngleAxis(30, Vector3::right()) * (Quaternion::AngleAxis(60, Vector3::forward()) * v));
    const Vector3 combined = q * v;
    EXPECT_NEAR(combined.x, stepwise.x, 1e-5f);
    EXPECT_NEAR(combined.y, stepwise.y, 1e-5f);
    EXPECT_NEAR(combined.z, stepwise.z, 1e-5f);
    // A quarter turn about y takes forward (z) to right (x).
    const Vector3 turned = EditorHelper::Vector3ToQuaternion(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(turned.x, 1, 1e-6f);
    EXPECT_NEAR(turned.z, 0, 1e-6f);
}

// Each channel is compared with 0 exactly: negative zero equals 0, but 1e-7 does not. Opaque black
// is not empty, because its alpha is 1.
TEST_F(UtilitiesTest, OnlyAnAllZeroColourIsEmpty) {
    struct Case {
        engine::Color color;
        bool empty;
    };
    for (Case c : {Case{{0, 0, 0, 0}, true}, Case{{-0.0f, 0, 0, 0}, true}, Case{{0, 0, 0, 1}, false},
                   Case{{0, 0, 1e-7f, 0}, false}, Case{{1, 1, 1, 1}, false}})
        EXPECT_EQ(EditorHelper::IsColorEmpty(c.color), c.empty)
            << c.color.r << c.color.g << c.color.b << c.color.a;
}

// The defaulted comparison lets the copy test compare parts, and whole vectors of them, by value.
struct CopyPart {
    std::string model;
    int rating = 0;
    PCW_FIELDS(CopyPart, model, rating)
    friend bool operator==(const CopyPart&, const CopyPart&) = default;
};

// Has one member of each shape to be copied: text, number, list, nested record and list of
// records. A member left out of PCW_FIELDS, like shown, does not travel with the copy.
struct CopyRecord {
    std::string hwHash;
    float wear = 100;
    std::vector<int> slots;
    CopyPart part;
    std::vector<CopyPart> parts;
    int shown = -1; // not stored
    PCW_FIELDS(CopyRecord, hwHash, wear, slots, part, parts)
};

TEST_F(UtilitiesTest, DeepCopySharesNothingAndCarriesTheStoredFields) {
    CopyRecord source;
    source.hwHash = "aZ09x";
    source.wear = 0.1f;
    source.slots = {1, 2, 3};
    source.part = {"Vortex 9", 4};
    source.parts = {{"A", 1}, {"B", 2}};
    // Set to something other than the default -1; otherwise the check on the copy could not tell a
    // skipped member from a copied one.
    source.shown = 7;

    CopyRecord copy = EditorHelper::CreateCloneObject(source);
    EXPECT_EQ(copy.hwHash, source.hwHash);
    // An exact comparison on purpose: the float must come back unchanged, not merely close.
    EXPECT_EQ(copy.wear, source.wear);
    EXPECT_EQ(copy.slots, source.slots);
    EXPECT_EQ(copy.part, source.part);
    EXPECT_EQ(copy.parts, source.parts);
    EXPECT_EQ(copy.shown, -1); // what the stored form does not carry comes back as constructed

    // Changes the copy at each level, list, nested record and element of the record list; if any
    // of them shared storage with the source, the checks below would show it.
    copy.slots.push_back(4);
    copy.part.model = "changed";
    copy.parts[0].rating = 99;
    copy.parts.pop_back();
    EXPECT_EQ(source.slots, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(source.part.model, "Vortex 9");
    EXPECT_EQ(source.parts, (std::vector<CopyPart>{{"A", 1}, {"B", 2}}));
}

// Googletest builds a new fixture object for each test, so each one gets its own engine,
// constructed before SetUp runs.
class NamesTest : public UtilitiesTest {
protected:
    engine::Engine run; // a fresh run: no names loaded
    static bool In(const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    // Splits at any run of blanks and so hides doubled or outer ones. That is why the generator
    // test also counts the blanks itself.
    static std::vector<std::string> Words(const std::string& text) {
        std::vector<std::string> words;
        std::istringstream in(text);
        for (std::string w; in >> w;)
            words.push_back(w);
        return words;
    }
};

// Checks the shipped name lists themselves: at least 60 entries each, no repeats, and each name
// one capitalized word. A blank inside a name would break the word counts that Generate is tested
// by.
TEST_F(NamesTest, TheNamesResourceHoldsThreeFullLists) {
    ASSERT_TRUE(
        RandomNameGenerator::LoadNamesFromFile(std::filesystem::path(PCW_SOURCE_ASSETS) / "names.json"));
    const auto& names = RandomNameGenerator::randomNamesStack();
    for (const auto* list : {&names.boys, &names.girls, &names.last}) {
        EXPECT_GE(list->size(), 60u);
        std::set<std::string> distinct(list->begin(), list->end());
        EXPECT_EQ(distinct.size(), list->size());
        for (const auto& name : *list) {
            ASSERT_FALSE(name.empty());
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
            EXPECT_EQ(name.find(' '), std::string::npos) << name;
        }
    }
    // This has to be a copy: names refers to the shared stack, which the next line empties.
    // LoadNames must then fill it again with equal lists.
    const RandomNamesStack loaded = names;
    RandomNameGenerator::randomNamesStack() = {};
    ASSERT_TRUE(RandomNameGenerator::LoadNames()); // the "names" resource is that file
    EXPECT_EQ(RandomNameGenerator::randomNamesStack(), loaded);
}

// The number of words is the count, but at least one: 3 gives a first name and two last names,
// while 0 and -2 still give the first name. The sex decides which list the first name comes from.
TEST_F(NamesTest, GenerateGivesAFirstNameThenCountMinusOneLastNames) {
    ASSERT_TRUE(RandomNameGenerator::LoadNamesFromText(
        R"({"boys":["Tomas","Emil"],"girls":["Lena","Ivy"],"last":["Hartley","Novak","Brandt"]})"));
    const auto& names = RandomNameGenerator::randomNamesStack();
    struct Case {
        Sex sex;
        int count;
        size_t words;
    };
    for (Case c : {Case{Sex::Male, 1, 1}, Case{Sex::Female, 1, 1}, Case{Sex::Male, 0, 1},
                   Case{Sex::Female, -2, 1}, Case{Sex::Male, 2, 2}, Case{Sex::Female, 3, 3}})
        for (int i = 0; i < 30; ++i) {
            const std::string name = RandomNameGenerator::Generate(c.sex, c.count);
            const auto words = Words(name);
            // Stops on a wrong count before words[0] is read, which an empty name would not have.
            ASSERT_EQ(words.size(), c.words) << name;
            // Exactly one blank between the parts, none around them.
            EXPECT_EQ(static_cast<size_t>(std::count(name.begin(), name.end(), ' ')), c.words - 1) << name;
            EXPECT_TRUE(In(c.sex == Sex::Male ? names.boys : names.girls, words[0])) << name;
            for (size_t k = 1; k < words.size(); ++k)
                EXPECT_TRUE(In(names.last, words[k])) << name;
        }
}

// Follows the shared lists through good and bad loads in turn, so the order of the steps matters.
// Lists with a single name make the generated result predictable.
TEST_F(NamesTest, FaultyNamesTextsAreLoggedAndNeverCrashAGenerate) {
    engine::LogCapture log;
    EXPECT_EQ(RandomNameGenerator::Generate(Sex::Female, 3), ""); // nothing loaded yet

    // A missing "girls" list is accepted and the load still succeeds.
    ASSERT_TRUE(RandomNameGenerator::LoadNamesFromText(R"({"boys":["Tomas"],"last":["Novak"]})"));
    EXPECT_FALSE(RandomNameGenerator::LoadNamesFromText("not json at all"));
    EXPECT_FALSE(RandomNameGenerator::LoadNamesFromText(""));
    EXPECT_FALSE(RandomNameGenerator::LoadNamesFromFile("/nonexistent/names.json"));
    // Three loads failed above, and each must have left at least one entry.
    EXPECT_GE(log.Count("[RANDOM NAMES]"), 3u);
    // What failed to read left the loaded lists alone; the list the text lacked stays empty.
    EXPECT_EQ(RandomNameGenerator::Generate(Sex::Male, 2), "Tomas Novak");
    // With no girls' names the first name is simply left out, without a leading blank, and the one
    // last name remains.
    EXPECT_EQ(RandomNameGenerator::Generate(Sex::Female, 2), "Novak");

    // A member of the wrong type is logged and skipped; the others are read.
    log.Clear();
    ASSERT_TRUE(RandomNameGenerator::LoadNamesFromText(R"({"boys":["Emil"],"girls":5,"last":["Brandt"]})"));
    // Exactly one error, for "girls", although the load as a whole succeeds. The log was cleared
    // before it, so the failures above are not counted.
    EXPECT_EQ(log.Count("[JSON DESERIALIZING ERROR]"), 1u);
    EXPECT_EQ(RandomNameGenerator::Generate(Sex::Male, 2), "Emil Brandt");
    EXPECT_TRUE(RandomNameGenerator::randomNamesStack().girls.empty());
}

} // namespace
} // namespace pcw
