/*
 * Checks the hardware catalogue from its document text to the items the game hands out. Text
 * becomes an HWPattern, read whole or in slices, LoadHWDB moves that into the global HardWareDB
 * lists, and Find, the maker stacks and random PCs draw from those lists. The first half loads
 * small made-up documents, each test in a fresh engine run; the second half loads the shipped
 * catalogue once and checks that its contents fit together. HardWareDB and the shared random
 * source are global, so tests that draw at random seed the source first. Records are compared with
 * SameFields, because some game operators treat different values as equal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/EnumController.h"
#include "core/HWCategory.h"
#include "core/HWPattern.h"
#include "core/HWPatternReader.h"
#include "core/HardWareDB.h"
#include "core/ItemCommon.h"
#include "core/ItemDraw.h"
#include "core/ItemKinds.h"
#include "core/ItemStack.h"
#include "core/JSON.h"
#include "core/PC.h"
#include "core/Random.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pcw {
namespace {

// ---- helpers ---------------------------------------------------------------------------------------

template <class T> struct IsVector : std::false_type {};
// Matches a vector with whatever allocator, and sends it to the element-by-element branch of
// SameFields.
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type {};

// Field by field, through the records' own field lists; memory sizes and RAM types are compared as
// stored, not by their game operators (which compare amounts and compatibility).
template <class T> bool SameFields(const T& a, const T& b) {
    // Unpacks the record's field list and compares member by member, descending into nested
    // records. The fold stops at the first difference.
    if constexpr (JsonRecord<T>) {
        return std::apply([&](const auto&... f) { return (SameFields(a.*(f.member), b.*(f.member)) && ...); },
                          kFieldsOf<T>);
    } else if constexpr (IsVector<T>::value) {
        // Must come before the loop, which indexes b by the length of a.
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameFields(a[i], b[i])) return false;
        return true;
    } else {
        // Numbers, texts and enums compare exactly. Floats get no tolerance, so a value that
        // changed in its last bit on a round trip counts as different.
        return a == b;
    }
}

// Points into the source tree through a build definition, so the tests do not depend on the
// working directory.
std::filesystem::path CatalogueFile() {
    return std::filesystem::path(PCW_SOURCE_ASSETS) / "catalogue.json";
}

// A file that cannot be opened gives an empty text, which the JSON reads then refuse.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pattern's own name is joined first, because maker and model are moved from right after it:
// "NZXN" and "Twin" give "NZXN Twin". The price is above zero as for a real item.
PCCasePattern CaseEntry(std::string maker, std::string model, Rarity rarity = Rarity::Normal) {
    PCCasePattern p;
    p.model = maker + " " + model;
    p.obj.manufacturer = std::move(maker);
    p.obj.model = std::move(model);
    p.obj.rarity = rarity;
    p.obj.factoryPrice = 10.0f;
    return p;
}

// Keeps expected error lines off the console for the length of a scope. The end turns the echo on
// rather than restoring an earlier state, so these scopes must not be nested.
struct LogQuiet {
    LogQuiet() { engine::Log::SetEcho(false); }
    ~LogQuiet() { engine::Log::SetEcho(true); }
};

// ---- categories ------------------------------------------------------------------------------------

TEST(HWCategoryTest, NamesAndListsAreFixed) {
    // Names are compared together with their order, so a category added, renamed or moved fails
    // here.
    std::vector<std::string> all;
    for (const HWCategory* c : HWCategory::AllCategories())
        all.push_back(c->name);
    EXPECT_EQ(all,
              (std::vector<std::string>{"NONE", "PC CASE", "MOTHERBOARD", "CPU", "RAM", "DRIVES", "VIDEOCARD",
                                        "HDD", "SSD", "POWER SUPPLY", "TG", "OS", "COOLER"}));
    // Compared by address: the list must point at the static categories themselves, not at equal
    // copies. Of the 13 names above, NONE, DRIVES and OS are left out, which leaves ten.
    std::vector<const HWCategory*> hardware{
        &HWCategory::PCCase, &HWCategory::MB,  &HWCategory::CPU, &HWCategory::RAM, &HWCategory::VC,
        &HWCategory::HDD,    &HWCategory::SSD, &HWCategory::PS,  &HWCategory::TG,  &HWCategory::COOLER};
    EXPECT_EQ(HWCategory::Categories(), hardware);
    EXPECT_EQ(HWCategory::PCCase.ToString(), "PC CASE");
}

// Two categories are equal when their names match exactly, yet a map keyed by category pointers
// tells them apart. Code that holds a category made from text must go through FindByName before it
// looks anything up.
TEST(HWCategoryTest, MadeFromTextEqualsByNameButIsAnotherKey) {
    const HWCategory tapped("PC CASE");
    EXPECT_TRUE(tapped == HWCategory::PCCase);
    EXPECT_FALSE(tapped != HWCategory::PCCase);
    EXPECT_TRUE(tapped == "PC CASE");
    EXPECT_TRUE(HWCategory::PCCase != HWCategory("pc case")); // exact, case-sensitive
    EXPECT_TRUE(HWCategory::PCCase != "PC CASE ");

    // The key is the address of the static category. The lookup with tapped misses although the
    // names are equal.
    std::unordered_map<const HWCategory*, int, HWCategory::KeyHash, HWCategory::KeyEqual> counts;
    counts[&HWCategory::PCCase] = 3;
    EXPECT_EQ(counts.count(&tapped), 0u);
    // The way to the key: the static category of that name.
    ASSERT_EQ(HWCategory::FindByName(tapped.name), &HWCategory::PCCase);
    EXPECT_EQ(counts.at(HWCategory::FindByName(tapped.name)), 3);
    // The lookup by name is exact in letter case as well. An unknown name gives null, so a caller
    // must check the result before using it.
    EXPECT_EQ(HWCategory::FindByName("PC Case"), nullptr);
}

// The fixed seed makes the draws the same on each run, so the counts below cannot fail by chance
// from one run to the next.
TEST(HWCategoryTest, RandomPicksStayInTheirLists) {
    Random::Shared().Seed(77);
    std::map<std::string, int> plain, wheel;
    for (int i = 0; i < 2000; ++i) {
        ++plain[HWCategory::GetRandomCategory().name];
        ++wheel[HWCategory::GetFortuneWheelRandomCategory().name];
    }
    // The wheel draws from one category less than the plain pick; the next line shows that the
    // missing one is HDD.
    EXPECT_EQ(plain.size(), 10u);
    EXPECT_EQ(wheel.size(), 9u);
    EXPECT_EQ(wheel.count("HDD"), 0u);
    for (const char* never : {"NONE", "DRIVES", "OS"}) {
        EXPECT_EQ(plain.count(never), 0u) << never;
        EXPECT_EQ(wheel.count(never), 0u) << never;
    }
    // With 2000 draws over ten categories the spread is about 13 around 200, so 120 lies some six
    // spreads below. Falling under it means uneven weights, not bad luck.
    for (const auto& [name, n] : plain)
        EXPECT_GT(n, 120) << name; // 200 expected each
}

// ---- loading ---------------------------------------------------------------------------------------

class LoadTest : public ::testing::Test {
protected:
    engine::Engine run; // a fresh run: an empty catalogue
    // Declared after the engine and so destroyed before it: the echo is on again while the engine
    // shuts down.
    LogQuiet quiet;
};

// Loads one case, then three. Had the second load appended to the first, four would be found. The
// twins share maker and model and differ in rarity alone, which shows both that duplicates are
// kept and which of them Find returns.
TEST_F(LoadTest, KeepsEveryEntryInOrderAndReplacesTheLastLoad) {
    HWPattern first;
    first.pcCaseList = {CaseEntry("AEROCOL", "Old")};
    LoadHWDB(first);
    ASSERT_EQ(HardWareDB::PCCases().size(), 1u);

    HWPattern p;
    p.pcCaseList = {CaseEntry("NZXN", "Twin", Rarity::Rare), CaseEntry("NZXN", "Twin", Rarity::UnReal),
                    CaseEntry("ZALMVN", "Arc")};
    // One entry of another kind, so the check covers more than the case list, while the
    // processors, which were given none, must stay empty.
    p.osList.push_back(OSPattern{
        "sys", OS(20.0f, Rarity::Normal, "WINDOWS", "HOME", OSArchitecture::X64, LicenseDuration::Y1)});
    LoadHWDB(p);
    ASSERT_EQ(HardWareDB::PCCases().size(), 3u); // duplicates stay, the old load is gone
    EXPECT_EQ(HardWareDB::PCCases()[0].rarity, Rarity::Rare);
    EXPECT_EQ(HardWareDB::PCCases()[1].rarity, Rarity::UnReal);
    EXPECT_EQ(HardWareDB::PCCases()[2].manufacturer, "ZALMVN");
    EXPECT_EQ(HardWareDB::OSs().size(), 1u);
    EXPECT_TRUE(HardWareDB::cpus().empty());
    // Find takes the first of two equal keys.
    auto found = PCCase::Find("NZXN", "Twin");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rarity, Rarity::Rare);
}

// Three entries go in and one comes out. The case without an obj and the system without a name are
// both dropped, which makes the two skipped entries the log reports.
TEST_F(LoadTest, LogsWhatWasLoadedAndSkipsEntriesThatNameNoItem) {
    engine::LogCapture log;
    // The adjacent raw strings join into one document, so the brackets only balance across all
    // three of them.
    const std::string json = R"({"version":"x","pcCaseList":[{"model":"no obj"},)"
                             R"({"model":"a","obj":{"manufacturer":"NSI","model":"Box"}}],)"
                             R"("osList":[{"model":"nameless","obj":{"version":"HOME"}}]})";
    ASSERT_TRUE(LoadHWDBFromJson(json));
    ASSERT_EQ(HardWareDB::PCCases().size(), 1u);
    EXPECT_EQ(HardWareDB::PCCases()[0].model, "Box");
    EXPECT_TRUE(HardWareDB::OSs().empty()); // an OS without a name is "no system", never an item
    EXPECT_EQ(log.Count("[HARDWARE DB] Catalogue loaded: 1 cases, 0 motherboards"), 1u);
    EXPECT_EQ(log.Count("Catalogue loaded: 1 cases, 0 motherboards, 0 processors, 0 video cards, "
                        "0 memory sticks, 0 hard disks, 0 SSDs, 0 power supplies, 0 coolers, "
                        "0 thermal greases, 0 operating systems, 0 programs"),
              1u);
    EXPECT_EQ(log.Count("Skipped 2 catalogue entries"), 1u);
}

// A text where a number belongs costs only that member: the core count keeps its default of 0, TDP
// after it is still read as 65, and one error line is logged.
TEST_F(LoadTest, AFaultyMemberIsSkippedAndTheRestIsRead) {
    engine::LogCapture log;
    const std::string json =
        R"({"cpuList":[{"model":"m","obj":{"manufacturer":"RMD","model":"X","countOfCores":"many","TDP":65}}]})";
    ASSERT_TRUE(LoadHWDBFromJson(json));
    ASSERT_EQ(HardWareDB::cpus().size(), 1u);
    EXPECT_EQ(HardWareDB::cpus()[0].countOfCores, 0);
    EXPECT_EQ(HardWareDB::cpus()[0].TDP, 65);
    EXPECT_EQ(log.Count("[JSON DESERIALIZING ERROR]"), 1u);
}

// A failed load has to clear the catalogue, not keep the previous one, whether the file, the
// syntax or the kind of the top-level value is at fault.
TEST_F(LoadTest, ADocumentThatCannotBeReadLeavesAnEmptyCatalogue) {
    struct Case {
        const char* name;
        std::function<bool()> load;
    };
    const auto missing = std::filesystem::temp_directory_path() / "pcw-no-such-catalogue.json";
    const std::vector<Case> cases{
        {"missing file", [&] { return LoadHWDBFromFile(missing); }},
        {"a folder", [] { return LoadHWDBFromFile(std::filesystem::temp_directory_path()); }},
        {"empty text", [] { return LoadHWDBFromJson(""); }},
        {"not JSON", [] { return LoadHWDBFromJson("catalogue? {"); }},
        {"not an object", [] { return LoadHWDBFromJson("[1,2,3]"); }},
    };
    for (const Case& c : cases) {
        // Filled before each case, so the empty list afterwards shows that the failing load
        // cleared it. Without this step an already empty catalogue would pass.
        HWPattern p;
        p.pcCaseList = {CaseEntry("ASOS", "Filled")};
        LoadHWDB(p);
        // Starts after the good load, so it counts only what the failing load logs.
        engine::LogCapture log;
        EXPECT_FALSE(c.load()) << c.name;
        EXPECT_TRUE(HardWareDB::PCCases().empty()) << c.name;
        EXPECT_EQ(log.Count("[HARDWARE DB] Catalogue not loaded, it stays empty"), 1u) << c.name;
    }
}

TEST_F(LoadTest, PatternWrittenAndReadBackIsTheSame) {
    HWPattern p("2.0", 7, "note", {CaseEntry("DW", "Case")}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {});
    auto back = JSON::From<HWPattern>(p.GetJson());
    ASSERT_TRUE(back);
    EXPECT_TRUE(SameFields(p, *back));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It fixes the order in which the members are written: version, bundleCode, changes, then the
    // lists.
    EXPECT_EQ(p.GetJson().rfind(R"({"version":"2.0","bundleCode":7,"changes":"note","pcCaseList":[)", 0), 0u);
}

// ---- a large document, read in parts -------------------------------------------------------------

// What a read gave, and the lines it logged.
struct Reading {
    std::optional<HWPattern> pattern;
    // Set by InParts alone; a whole read leaves the default and tells of failure through an empty
    // pattern.
    PartsRead verdict = PartsRead::Read;
    std::vector<std::string> lines;
};

// The lines without the reader's excerpt of its text (a part's excerpt is of the part).
std::vector<std::string> WithoutExcerpts(std::vector<std::string> lines) {
    // A line without an excerpt stays as it is: find then gives npos, and substr up to npos is the
    // whole line.
    for (std::string& line : lines)
        line = line.substr(0, line.find("; JSON: "));
    return lines;
}

// The capture has to exist before the read starts, or the read's lines would be missed. The
// pattern stays empty when the text cannot be read.
Reading Whole(std::string_view json) {
    engine::LogCapture log;
    Reading r;
    r.pattern = JSON::From<HWPattern>(json);
    r.lines = WithoutExcerpts(log.Lines());
    return r;
}

// The pattern is made first, because the reader fills an existing one. It therefore has a value
// even when the read was refused, so callers look at the verdict before they use it.
Reading InParts(std::string_view json, std::size_t sliceBytes) {
    engine::LogCapture log;
    Reading r;
    r.pattern.emplace();
    r.verdict = ReadHWPatternInParts(json, *r.pattern, sliceBytes);
    r.lines = WithoutExcerpts(log.Lines());
    return r;
}

// Every list followed by times-1 numbered copies of itself (as the generator's --size makes it).
std::string ScaledCatalogue(int times) {
    // Asking for the value throws if the shipped document cannot be read, so a broken catalogue
    // stops the test here. With times = 3 a list A, B becomes A, B, A #2, B #2, A #3, B #3.
    HWPattern p = JSON::From<HWPattern>(ReadFile(CatalogueFile())).value();
    auto scale = [times](auto& list) {
        // The length is taken before copying starts, as the list grows inside the loop; reading it
        // anew would copy the copies as well.
        const std::size_t n = list.size();
        for (int k = 2; k <= times; ++k)
            for (std::size_t i = 0; i < n; ++i) {
                // A copy of its own, since push_back may move the list's storage. The number goes
                // into a part of the entry's key, the model for hardware and the version for
                // systems and programs, so that copies differ from their originals.
                auto copy = list[i];
                if constexpr (requires { copy.obj.manufacturer; })
                    copy.obj.model += " #" + std::to_string(k);
                else
                    copy.obj.version += " #" + std::to_string(k);
                list.push_back(std::move(copy));
            }
    };
    // Runs the scaling over the pattern's list for each catalogue kind, whatever its entry type.
    ForEachKind<CatalogueKinds>([&](auto kind) { scale(ItemKind<KindType<decltype(kind)>>::PatternIn(p)); });
    return JSON::To(p);
}

// A read in slices must give the same records and log the same lines in the same order as one read
// of the whole text. Only the excerpts may differ, and those are cut off before comparing.
TEST_F(LoadTest, ADocumentReadInPartsIsTheDocumentReadWhole) {
    // The fault sits in the third entry, index 2, so that slicing puts good entries before it.
    const std::string faulty =
        R"({"cpuList":[{"model":"a","obj":{"manufacturer":"R","model":"1"}},)"
        R"({"model":"b","obj":{"manufacturer":"R","model":"2"}},)"
        R"({"model":"c","obj":{"manufacturer":"R","model":"3","countOfCores":"many"}}]})";
    struct Case {
        const char* name;
        std::string json;
    };
    const std::vector<Case> cases{
        {"the game's catalogue", ReadFile(CatalogueFile())},
        {"an empty object", " { } "},
        {"blanks everywhere, empty lists",
         "\n{ \"version\" : \"2\" ,\"pcCaseList\" : [ ] ,\r\n\t\"osList\":[\n]\t}\n"},
        {"texts holding quotes, brackets and escapes",
         R"({"pcCaseList":[{"model":"a \"[x]\" {y}\\","obj":{"manufacturer":"N\\\"S]I","model":"Box\u005D"}},)"
         R"({"model":"b","obj":{"manufacturer":"N","model":"}"}}]})"},
        {"a faulty member in a later entry", faulty},
        {"entries that are no record",
         R"({"cpuList":[{"model":"a","obj":{"manufacturer":"R","model":"1"}},7,null,)"
         R"({"model":"d","obj":{"manufacturer":"R","model":"4"}}]})"},
        {"lists that are no list, unknown and faulty members",
         R"({"hddList":5,"ssdList":null,"extra":[[1,[2]],{"a":[]}],"bundleCode":"x","changes":"c",)"
         R"("coolerList":[{"model":"k","obj":{"manufacturer":"M","model":"K","suppSockets":[1,2]}}]})"},
    };
    // One byte forces the smallest slices the reader can make, 300 bytes puts cuts between some
    // entries, and the last is the size the game uses. Seven documents at three sizes make 21
    // comparisons.
    for (const Case& c : cases)
        for (std::size_t slice : {std::size_t{1}, std::size_t{300}, kCatalogueSliceBytes}) {
            SCOPED_TRACE(std::string(c.name) + ", slices of " + std::to_string(slice) + " bytes");
            const Reading whole = Whole(c.json);
            const Reading parts = InParts(c.json, slice);
            // Stops before either pattern is used: the whole read must have given one, and the
            // sliced read must not have passed the document on.
            ASSERT_TRUE(whole.pattern);
            ASSERT_EQ(parts.verdict, PartsRead::Read);
            EXPECT_TRUE(SameFields(*whole.pattern, *parts.pattern));
            // Beyond the records, the log must match too, so a fault is reported neither twice nor
            // left out when its list is cut.
            EXPECT_EQ(parts.lines, whole.lines);
        }
    // The faulty member's line names its entry's place in the whole list, not in its slice.
    const Reading parts = InParts(faulty, 1);
    // With slices of one byte the faulty entry does not share a slice with the first one. An index
    // counted within its slice would come out lower than 2.
    ASSERT_EQ(parts.lines.size(), 1u);
    EXPECT_NE(parts.lines[0].find("cpuList[2].obj.countOfCores"), std::string::npos) << parts.lines[0];
}

// The sliced read has to recognise what it cannot split faithfully and answer ReadWhole instead of
// guessing. Some of these are valid JSON and some are not; telling them apart is left to the whole
// read.
TEST_F(LoadTest, ADocumentWhoseTopLevelIsNotPlainIsLeftToTheWholeRead) {
    const std::string entry = R"({"model":"a","obj":{"manufacturer":"R","model":"1"}})";
    struct Case {
        const char* name;
        std::string json;
    };
    // The escaped name decodes to cpuList, which a comparison of raw bytes would miss. In the last
    // case the object and the list add two levels to kMaxDepth - 2 brackets, which makes exactly
    // kMaxDepth.
    const std::vector<Case> cases{
        {"a list named twice", "{\"cpuList\":[" + entry + "],\"cpuList\":[]}"},
        {"a list named twice, once null", "{\"cpuList\":null,\"cpuList\":[" + entry + "]}"},
        {"a list in other letter case", "{\"cpuList\":[],\"CPULIST\":[" + entry + "]}"},
        {"an escaped name", "{\"cpu\\u004cist\":[" + entry + "]}"},
        {"text after the object", "{\"cpuList\":[" + entry + "]} x"},
        {"not an object", "[" + entry + "]"},
        {"an unclosed list", "{\"cpuList\":[" + entry},
        {"entries without a comma", "{\"cpuList\":[" + entry + entry + "]}"},
        {"an entry nested to the reader's limit", "{\"cpuList\":[" + std::string(JSON::kMaxDepth - 2, '[') +
                                                      std::string(JSON::kMaxDepth - 2, ']') + "]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the verdict counts here; what the pattern holds after such an answer is not looked
        // at.
        EXPECT_EQ(InParts(c.json, 1).verdict, PartsRead::ReadWhole);
    }
}

// Loads the same enlarged text twice, once through LoadHWDBFromJson and once through a whole read
// handed to LoadHWDB, and compares the two catalogues item by item.
TEST_F(LoadTest, ACatalogueLoadsInPartsAsItLoadsWhole) {
    const std::string text = ScaledCatalogue(3);
    ASSERT_TRUE(LoadHWDBFromJson(text));
    // Keeps the first load's items, since the second LoadHWDB replaces the global lists. The
    // entries' own names are left empty; only the items are compared.
    HWPattern loaded;
    ForEachKind<CatalogueKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        for (const T& item : ItemKind<T>::Catalogue())
            ItemKind<T>::PatternIn(loaded).push_back({{}, item});
    });
    LoadHWDB(JSON::From<HWPattern>(text).value());
    EXPECT_EQ(HardWareDB::cpus().size(), loaded.cpuList.size());
    // Each entry exists three times, so a count that three does not divide means entries were lost
    // or doubled.
    EXPECT_EQ(HardWareDB::cpus().size() % 3, 0u);
    ForEachKind<CatalogueKinds>([&](auto kind) {
        using T = KindType<decltype(kind)>;
        const auto& list = ItemKind<T>::PatternIn(loaded);
        const auto& whole = ItemKind<T>::Catalogue();
        // A failed ASSERT leaves only this lambda, so the remaining kinds are still compared. The
        // sizes must match before the loop indexes both lists.
        ASSERT_EQ(list.size(), whole.size()) << ItemKind<T>::catalogueNoun;
        for (std::size_t i = 0; i < list.size(); ++i)
            ASSERT_TRUE(SameFields(list[i].obj, whole[i])) << ItemKind<T>::catalogueNoun << " " << i;
    });

    // A fault in its last entries leaves it unread, as a whole read would.
    std::string broken = text;
    // Replaces the last wear value, twelve characters, with a text of the same length that has a
    // letter O for a zero. The number is no longer JSON, while everything before it still reads
    // well.
    broken.replace(broken.rfind("\"wear\":100.0"), 12, "\"wear\":10O.0");
    EXPECT_EQ(InParts(broken, kCatalogueSliceBytes).verdict, PartsRead::NotJson);
    engine::LogCapture log;
    EXPECT_FALSE(LoadHWDBFromJson(broken));
    // The catalogue was full until this load, so the lists must have been emptied. Entries read
    // before the fault must not remain either.
    EXPECT_TRUE(HardWareDB::cpus().empty() && HardWareDB::OSPrograms().empty());
    EXPECT_EQ(log.Count("[HARDWARE DB] Catalogue not loaded, it stays empty"), 1u);
}

// ---- a maker's stock --------------------------------------------------------------------------------

TEST_F(LoadTest, MakersStockIsCaseSensitiveAndLeavesOutExclusives) {
    // One case for each of the seven rarities, named after the rarity's number, so that the names
    // in the result tell which rarity was left out.
    HWPattern p;
    const std::vector<Rarity> rarities{Rarity::Ancient,   Rarity::Normal, Rarity::Rare,      Rarity::UnReal,
                                       Rarity::Exclusive, Rarity::Santa,  Rarity::Innovation};
    for (Rarity r : rarities)
        p.pcCaseList.push_back(CaseEntry("NSI", "Case " + std::to_string(static_cast<int>(r)), r));
    p.pcCaseList.push_back(CaseEntry("ASOS", "Other"));
    RAMPattern ram;
    ram.obj.manufacturer = "NSI";
    ram.obj.model = "Stick";
    p.ramList.push_back(ram);
    VideoCardPattern card;
    card.obj.manufacturer = "NSI";
    card.obj.chipManufacturer = "AVIDIA";
    card.obj.model = "Card";
    p.videoCardList.push_back(card);
    // Ownership goes by the card's maker and not by its chip's, so of the two cards only the one
    // named Card may turn up for NSI.
    VideoCardPattern byChip; // a card of another maker with NSI's chip is not NSI's
    byChip.obj.manufacturer = "ASOS";
    byChip.obj.chipManufacturer = "NSI";
    byChip.obj.model = "Chip";
    p.videoCardList.push_back(byChip);
    // Systems have no place in a maker's stock, which is checked below by the empty software
    // lists.
    p.osList.push_back(OSPattern{"sys", OS::LINUX});
    LoadHWDB(p);

    const ItemStack stock = GetItemsStackByManufacturer("NSI");
    std::vector<std::string> cases;
    for (const PCCase& c : stock.pcCase)
        cases.push_back(c.model);
    // Case 4, the Exclusive one, is missing, and the others keep the catalogue's order.
    EXPECT_EQ(cases, (std::vector<std::string>{"Case 0", "Case 1", "Case 2", "Case 3", "Case 5", "Case 6"}));
    ASSERT_EQ(stock.ram.size(), 1u);
    ASSERT_EQ(stock.vc.size(), 1u);
    EXPECT_EQ(stock.vc[0].model, "Card");
    EXPECT_TRUE(stock.pc.empty() && stock.os.empty() && stock.osP.empty());
    // Six cases, one memory stick and one card.
    EXPECT_EQ(stock.ItemsCount(), 8u);

    // The name is neither folded nor trimmed, and an empty name matches nothing rather than
    // everything.
    EXPECT_EQ(GetItemsStackByManufacturer("nsi").ItemsCount(), 0u);
    EXPECT_EQ(GetItemsStackByManufacturer("NSI ").ItemsCount(), 0u);
    EXPECT_EQ(GetItemsStackByManufacturer("").ItemsCount(), 0u);
}

// ---- the game's catalogue --------------------------------------------------------------------------

class GameCatalogue : public ::testing::Test {
protected:
    // One run for the whole suite, which reads the catalogue once.
    static void SetUpTestSuite() {
        // Both are local: the echo returns when loading is over, and the capture sees the lines of
        // this one load. What it counted is kept in readErrors for a later test.
        LogQuiet quiet;
        engine::LogCapture log;
        run = std::make_unique<engine::Engine>();
        loaded = LoadHWDBFromFile(CatalogueFile());
        readErrors = log.Count("[JSON DESERIALIZING ERROR]") + log.Count("Skipped");
    }
    // Ends the run with the suite instead of leaving the static pointer to be destroyed at program
    // exit.
    static void TearDownTestSuite() { run.reset(); }
    // A load that failed for the suite fails each test here, before loops over empty lists could
    // pass without checking anything.
    void SetUp() override { ASSERT_TRUE(loaded) << CatalogueFile(); }

    static inline std::unique_ptr<engine::Engine> run;
    static inline bool loaded = false;
    static inline std::size_t readErrors = 0;

    // Hardware that the maker shops and random PCs may hand out.
    template <class T> static std::vector<T> Usable(const std::vector<T>& list) {
        // Copies the items, keeping their order, so the result stays valid on its own.
        std::vector<T> out;
        for (const T& item : list)
            if (item.rarity != Rarity::Exclusive) out.push_back(item);
        return out;
    }

    // Every hardware list, as (name, callback over each record) pairs.
    template <class F> static void ForEachHardwareList(F f) {
        // The lists hold different types, so the callback must be generic. The name arrives as a
        // plain C string; callbacks that compare it take a std::string, as comparing the pointers
        // would not compare the text.
        f("cases", HardWareDB::PCCases());
        f("motherboards", HardWareDB::motherBoards());
        f("processors", HardWareDB::cpus());
        f("video cards", HardWareDB::videoCards());
        f("memory", HardWareDB::RAMs());
        f("hard disks", HardWareDB::HDDs());
        f("SSDs", HardWareDB::SSDs());
        f("power supplies", HardWareDB::PowerSupplys());
        f("coolers", HardWareDB::Coolers());
        f("thermal pastes", HardWareDB::ThermalGreases());
    }
    template <class F> static void ForEachList(F f) {
        // Hardware first, then the two software lists. Only what systems and programs share with
        // hardware may be used in such a callback: they have no manufacturer, for one.
        ForEachHardwareList(f);
        f("operating systems", HardWareDB::OSs());
        f("programs", HardWareDB::OSPrograms());
    }
};

// A shop draws from pointers into the catalogue instead of a copied bundle: the same makers' items,
// the same draws in the same order, the shared random source left in the same state.
TEST_F(GameCatalogue, DrawingFromTheMakersPointersIsDrawingFromTheirBundle) {
    // Two names that own nothing are added, so the empty bundle and the failing draw are covered
    // as well.
    std::set<std::string> makers{"", "no such maker"};
    ForEachHardwareList([&](const char*, const auto& list) {
        for (const auto& item : list)
            makers.insert(item.manufacturer);
    });
    ASSERT_GT(makers.size(), 10u);
    const auto byMaker = ItemsByMaker();
    for (const std::string& maker : makers) {
        SCOPED_TRACE(maker);
        // The bundle holds copies and refs holds pointers; equal counts are needed before the
        // draws can be compared.
        const ItemStack bundle = GetItemsStackByManufacturer(maker);
        const ItemRefs refs = MakersItems(maker);
        ASSERT_EQ(refs.ItemsCount(), bundle.ItemsCount());
        // Gathered for all makers at once: the same pointers in the same order.
        const auto grouped = byMaker.find(maker);
        // A maker is in the map exactly when it has something to draw. An entry with empty lists
        // would fail here just as a missing one would.
        ASSERT_EQ(grouped == byMaker.end(), refs.ItemsCount() == 0);
        if (grouped != byMaker.end()) {
            ForEachKind<ItemKinds>([&](auto kind) {
                using T = KindType<decltype(kind)>;
                // Only hardware kinds take part, since a maker's stock holds nothing else. The
                // lists hold pointers, so equality here means the same catalogue entries in the
                // same order, not just equal items.
                if constexpr (ItemKind<T>::hardware) {
                    EXPECT_EQ(ItemKind<T>::ListIn(grouped->second), ItemKind<T>::ListIn(refs));
                }
            });
        }
        for (std::uint64_t seed : {1u, 7u, 2026u}) {
            // Each entry drawn as its kind's list and its catalogue model, in the order of the lists.
            using Drawn = std::vector<std::pair<std::string, std::string>>;
            Drawn fromBundle, fromRefs;
            // Both ways start from the same seed; the second reset below puts the source back to
            // this point.
            Random::Shared().Seed(seed);
            ItemStack stack;
            // Each draw must succeed exactly when the maker has items. An empty bundle gives false
            // and adds nothing.
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(stack.AddRandomItemFromItemStack(bundle), bundle.ItemsCount() > 0);
            // One more draw serves as a probe of the source's state. If one way had used more or
            // fewer random numbers than the other, this number would differ in nearly all cases,
            // being one of a million.
            const auto afterBundle = Random::Shared().Index(1000000);
            Random::Shared().Seed(seed);
            ItemRefs drawn;
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(DrawRandomItem(refs, drawn), bundle.ItemsCount() > 0);
            EXPECT_EQ(Random::Shared().Index(1000000), afterBundle);
            ForEachKind<ItemKinds>([&](auto kind) {
                using T = KindType<decltype(kind)>;
                if constexpr (ItemKind<T>::hardware) {
                    // The drawn copies have no address in common with the catalogue, so both
                    // results are brought to pairs of kind and model before they are compared.
                    for (const T& item : ItemKind<T>::ListIn(stack))
                        fromBundle.emplace_back(ItemKind<T>::catalogueNoun, item.model);
                    for (const T* item : ItemKind<T>::ListIn(drawn))
                        fromRefs.emplace_back(ItemKind<T>::catalogueNoun, item->model);
                }
            });
            EXPECT_EQ(fromRefs, fromBundle) << "seed " << seed;
        }
    }
}

TEST_F(GameCatalogue, ReadsCleanlyAndIsWhatTheGameWouldWrite) {
    // Counted while the suite loaded the file: neither a faulty member nor a skipped entry is
    // allowed in the shipped document.
    EXPECT_EQ(readErrors, 0u);
    // One entry per line in the document, each exactly the general form of its loaded record.
    std::vector<std::string> lines;
    std::istringstream text(ReadFile(CatalogueFile()));
    for (std::string line; std::getline(text, line);) {
        // Entry lines are known by their first member; the version lines, list names and brackets
        // around them are passed over. Such a line is never empty, so looking at its last
        // character is valid.
        if (line.rfind(R"({"model":)", 0) != 0) continue;
        if (line.back() == ',') line.pop_back();
        lines.push_back(line);
    }
    auto pattern = JSON::From<HWPattern>(ReadFile(CatalogueFile()));
    ASSERT_TRUE(pattern);
    std::vector<std::string> written;
    // Walks the pattern's members in the order of its field list and writes the entries of each
    // list. That order has to be the document's own, because the two sides are compared by
    // position.
    std::apply(
        [&](const auto&... f) {
            (
                [&](const auto& member) {
                    using M = std::remove_cvref_t<decltype(member)>;
                    // Members that are no lists, such as the version, are left out. M has its
                    // const and reference removed, as IsVector matches only the bare vector type.
                    if constexpr (IsVector<M>::value)
                        for (const auto& entry : member)
                            written.push_back(JSON::To(entry));
                }(pattern.value().*(f.member)),
                ...);
        },
        kFieldsOf<HWPattern>);
    // Checked first, so that the loop can index both sides.
    ASSERT_EQ(lines.size(), written.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        ASSERT_EQ(lines[i], written[i]) << "entry " << i;
    // A floor under the count: if the prefix matched no line and the pattern were empty, the
    // comparison above would pass with nothing compared.
    EXPECT_GE(written.size(), 400u);
}

TEST_F(GameCatalogue, EveryKindHasTheRaritiesThePrizesAndShopsDrawFrom) {
    // The rarities each hardware kind must have. Santa and Innovation are asked only of the kinds
    // named below.
    const std::set<Rarity> everyKind{Rarity::Ancient, Rarity::Normal, Rarity::Rare, Rarity::UnReal,
                                     Rarity::Exclusive};
    ForEachHardwareList([&](const std::string& name, const auto& list) {
        std::set<Rarity> have;
        for (const auto& item : list)
            have.insert(item.rarity);
        // A fresh copy per kind, so what is added for cases is not asked of the next list. Cases
        // end up needing all seven rarities, processors six, memory five. Further rarities in a
        // list are no error.
        std::set<Rarity> want = everyKind;
        if (name == "cases" || name == "video cards" || name == "thermal pastes") want.insert(Rarity::Santa);
        if (name == "cases" || name == "processors") want.insert(Rarity::Innovation);
        for (Rarity r : want)
            EXPECT_TRUE(have.count(r)) << name << " lack rarity " << static_cast<int>(r);
    });
}

TEST_F(GameCatalogue, EveryMakerHasStockForItsShop) {
    for (const char* maker :
         {"GIGABATE", "ASROOK", "AVIDIA", "ASOS", "NSI", "COOLERMOSTER", "RMD", "GODRAM", "INTOL", "SGATE",
          "ZALMVN", "DEEPCOL", "SAMSANG", "HVPERX", "AEROCOL", "NZXN", "DW"}) {
        // Counts across all hardware kinds by the item's maker, leaving out Exclusive items, which
        // a shop does not stock. A maker known only through its chips would count as 0.
        int stock = 0;
        ForEachHardwareList([&](const std::string&, const auto& list) {
            for (const auto& item : list)
                if (item.manufacturer == maker && item.rarity != Rarity::Exclusive) ++stock;
        });
        EXPECT_GT(stock, 0) << maker;
    }
}

// A maker's shop restocks by drawing from its catalogue hardware: every maker has some to draw.
TEST_F(GameCatalogue, EveryMakersShopCanRestock) {
    Random::Shared().Seed(3);
    for (const char* maker :
         {"GIGABATE", "ASROOK", "AVIDIA", "ASOS", "NSI", "COOLERMOSTER", "RMD", "GODRAM", "INTOL", "SGATE",
          "ZALMVN", "DEEPCOL", "SAMSANG", "HVPERX", "AEROCOL", "NZXN", "DW"}) {
        const ItemStack catalogue = GetItemsStackByManufacturer(maker);
        ItemStack stock;
        // Draws do not use the bundle up, so ten succeed even for a maker with fewer than ten
        // items, and the stock then holds repeats.
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(stock.AddRandomItemFromItemStack(catalogue)) << maker;
        EXPECT_EQ(stock.ItemsCount(), 10u);
    }
}

bool Contains(const std::vector<Socket>& list, Socket s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Brings sizes to one unit, so that two of them can be compared as plain numbers whatever units
// they were stored in.
float Gb(const MemorySize& m) {
    return m.ToGb().size;
}

// The supply check of the workshop, on a board with every slot filled by the hungriest cards and every
// SATA port used.
bool PowersFullBuild(const PowerSupply& ps, const MotherBoard& mb) {
    // A 20-pin supply serves only a 20-pin board, while a bigger plug is accepted on either.
    if (ps.mbPower == MBPower::MBP_20 && mb.mbPower != MBPower::MBP_20) return false;
    // The CPU plugs are compared by their order in the enum, a later one covering the earlier
    // ones. The 4+4 plug is named apart, since it also serves an 8-pin board.
    const bool cpuPins = static_cast<int>(ps.cpuPower) >= static_cast<int>(mb.cpuPower) ||
                         (ps.cpuPower == CPUPower::CPUP_4_4 && mb.cpuPower == CPUPower::CPUP_8);
    // Two PCIe plugs are asked for each x16 slot and one SATA plug for each port: a board with two
    // slots and six ports needs four and six. Wattage is not looked at here.
    return cpuPins && ps.countOfPCIE_6_2 >= 2 * mb.slots.PCIEx16 && ps.countOfSATA >= mb.sataC;
}

// The processor's memory clock limit for the stick's own type.
float ClockLimit(const CPU& cpu, RAMType type) {
    // A type without a limit of its own gives 0, which no stick's clock can meet, as clocks are
    // above zero. Such a stick therefore counts as not fitting instead of as unlimited.
    switch (type) {
    case RAMType::DDR2:
        return cpu.maxSupportedDDR2Frequency;
    case RAMType::DDR3:
        return cpu.maxSupportedDDR3Frequency;
    case RAMType::DDR4:
        return cpu.maxSupportedDDR4Frequency;
    default:
        return 0.0f;
    }
}

// A case and a board go together when the board's form factor is in the case's list. Exclusive
// cases are checked too, but only boards that are not Exclusive count as partners.
TEST_F(GameCatalogue, EveryCaseTakesABoard) {
    const auto boards = Usable(HardWareDB::motherBoards());
    for (const PCCase& c : HardWareDB::PCCases()) {
        EXPECT_TRUE(std::any_of(boards.begin(), boards.end(), [&](const MotherBoard& b) {
            return std::find(c.suppff.begin(), c.suppff.end(), b.ff) != c.suppff.end();
        })) << c.shortName();
    }
}

// Each board, Exclusive ones included, must find memory, a processor, a cooler and a supply among
// the parts that are not Exclusive. A new board with an unusual socket or memory type needs
// matching parts in the catalogue, or this fails.
TEST_F(GameCatalogue, EveryBoardCanBeBuiltIntoAWorkingPC) {
    const auto cpus = Usable(HardWareDB::cpus());
    const auto coolers = Usable(HardWareDB::Coolers());
    const auto rams = Usable(HardWareDB::RAMs());
    const auto supplies = Usable(HardWareDB::PowerSupplys());
    ASSERT_FALSE(Usable(HardWareDB::videoCards()).empty());
    for (const MotherBoard& mb : HardWareDB::motherBoards()) {
        SCOPED_TRACE(mb.shortName());
        // At least one place each for memory, a card and a drive; without them a complete PC would
        // be out of reach whatever the other parts are.
        EXPECT_GE(mb.countRAM, 1);
        EXPECT_GE(mb.slots.PCIEx16, 1);
        EXPECT_GE(mb.sataC, 1);
        std::vector<RAM> sticks; // exactly its type, within its clock and size limits
        for (const RAM& r : rams)
            if (r.ramType == mb.ramType.value && r.frequencyOfRAM <= mb.maxFreqRAM &&
                Gb(r.sizeOfRAM) <= Gb(mb.maxSizeRAM))
                sticks.push_back(r);
        EXPECT_FALSE(sticks.empty());
        int processors = 0; // that a random PC may take: neither Exclusive nor Innovation
        for (const CPU& cpu : cpus) {
            // Other sockets are not this board's concern. Each processor that does fit is then
            // checked, not just one of them.
            if (cpu.socket != mb.socket) continue;
            // An Innovation processor is not counted, but it still goes through the memory and
            // cooler checks below.
            processors += cpu.rarity != Rarity::Innovation ? 1 : 0;
            EXPECT_TRUE(std::any_of(sticks.begin(), sticks.end(),
                                    [&](const RAM& r) {
                                        // The stick has already passed the board's limits; here it
                                        // must pass the processor's as well. One stick has to meet
                                        // clock and size together, so two sticks that each meet
                                        // one of them do not help.
                                        return r.frequencyOfRAM <= ClockLimit(cpu, r.ramType) &&
                                               Gb(r.sizeOfRAM) <= Gb(cpu.maxSupportedMemorySize);
                                    }))
                << "no memory for " << cpu.shortName();
            // The cooler must mount on the socket and carry the heat. Equal is enough: a processor
            // of TDP 65 is served by a cooler rated 65.
            EXPECT_TRUE(std::any_of(coolers.begin(), coolers.end(),
                                    [&](const Cooler& k) {
                                        return Contains(k.suppSockets, mb.socket) && k.maxCoolTDP >= cpu.TDP;
                                    }))
                << "no cooler strong enough for " << cpu.shortName();
        }
        // Fails for a board whose socket is served by Innovation processors alone, because random
        // PCs could not use it.
        EXPECT_GT(processors, 0);
        EXPECT_TRUE(std::any_of(supplies.begin(), supplies.end(),
                                [&](const PowerSupply& ps) { return PowersFullBuild(ps, mb); }));
    }
}

// Random PCs (orders, the room's developer aid) reach every socket the catalogue's boards have,
// and every memory type.
TEST_F(GameCatalogue, RandomPCsUseEverySocketAndEveryMemoryType) {
    // The targets come from the catalogue itself, so a board with a new socket is asked for below
    // without a change here.
    std::set<Socket> sockets;
    for (const MotherBoard& mb : Usable(HardWareDB::motherBoards()))
        sockets.insert(mb.socket);
    std::set<RAMType> memory;
    for (const RAM& r : Usable(HardWareDB::RAMs()))
        memory.insert(r.ramType);
    // Makes sure the older sockets and DDR2 are among the targets; if they left the catalogue, the
    // loops below would quietly stop asking for them.
    ASSERT_TRUE(sockets.count(Socket::LGA775) && sockets.count(Socket::AM2) && sockets.count(Socket::AM3));
    ASSERT_TRUE(memory.count(RAMType::DDR2));

    Random::Shared().Seed(5);
    std::set<Socket> drawnSockets;
    std::set<RAMType> drawnMemory;
    // A fixed seed with many draws, so that rarely drawn sockets turn up too, with the same
    // outcome on each run of an unchanged catalogue. A draw that gives no PC ends the test at
    // once, before its board is read.
    for (int i = 0; i < 5000; ++i) {
        std::optional<PC> pc = PC::GenerateRandom();
        ASSERT_TRUE(pc) << "draw " << i;
        drawnSockets.insert(pc->motherBoard->socket);
        for (const RAM& r : pc->RAMs)
            drawnMemory.insert(r.ramType);
    }
    // Checks one direction only: whatever the catalogue offers must have been drawn.
    for (Socket s : sockets)
        EXPECT_TRUE(drawnSockets.count(s)) << "no random PC on " << EnumController::EnumToString(s);
    for (RAMType t : memory)
        EXPECT_TRUE(drawnMemory.count(t)) << "no random PC with memory type " << static_cast<int>(t);
}

TEST_F(GameCatalogue, HoldsEveryKindOfDrive) {
    const auto ssds = Usable(HardWareDB::SSDs());
    EXPECT_FALSE(Usable(HardWareDB::HDDs()).empty());
    // Interface and form factor must match in the same drive: a SATA drive of another shape would
    // not count.
    EXPECT_TRUE(std::any_of(ssds.begin(), ssds.end(), [](const SSD& s) {
        return s.cInterface == CInterface::SATA && s.formFactor == FormFactor::FF_2_5;
    }));
    EXPECT_TRUE(std::any_of(ssds.begin(), ssds.end(), [](const SSD& s) {
        return s.cInterface == CInterface::M2 && s.formFactor == FormFactor::FF_M2;
    }));
    // Every SSD is one of those two, so each one goes through a slot check.
    for (const SSD& s : HardWareDB::SSDs())
        EXPECT_TRUE((s.cInterface == CInterface::SATA && s.formFactor == FormFactor::FF_2_5) ||
                    (s.cInterface == CInterface::M2 && s.formFactor == FormFactor::FF_M2))
            << s.shortName();
}

TEST_F(GameCatalogue, HoldsTheSoftwareTheDesktopAndOrdersUse) {
    EXPECT_FALSE(HardWareDB::ThermalGreases().empty());
    std::set<std::string> systems, programs;
    for (const OS& os : HardWareDB::OSs())
        systems.insert(os.osName);
    for (const OSProgram& p : HardWareDB::OSPrograms())
        programs.insert(p.programName);
    // The systems must be exactly these three, so a new one fails here until it is added. The
    // programs below are only required to be present, and others may join them.
    EXPECT_EQ(systems, (std::set<std::string>{"WINDOWS", "LINUX", "MACOS"}));
    for (const char* name : {"AVAST", "ESET", "GTAV", "FORTNITE", "CSGO", "MINECRAFT", "COD4", "DOTA2",
                             "GTASA", "PORTAL2", "PUBG", "SUPERMARIO64", "WITCHER3", "WOT", "VALORANT"})
        EXPECT_TRUE(programs.count(name)) << name;
    // The built-in programs are the game's own, not catalogue items.
    for (const OSProgram& builtIn : OSProgram::InternetPrograms)
        EXPECT_FALSE(programs.count(builtIn.programName)) << builtIn.programName;
}

// Accepts whole positive amounts in one of the four units: 512 passes, 0 and 0.5 do not. A
// fraction has to be written in the next smaller unit.
bool WholeUnits(const MemorySize& m) {
    return m.size > 0.0f && std::floor(m.size) == m.size && static_cast<int>(m.unit) >= 0 &&
           static_cast<int>(m.unit) <= 3;
}

TEST_F(GameCatalogue, NumbersArePlausible) {
    // What every kind shares, software included. Icon numbers run from 0 to 7, and the id must be
    // empty, as it marks a single owned item and not a catalogue entry.
    ForEachList([](const std::string& name, const auto& list) {
        for (const auto& item : list) {
            EXPECT_GT(item.factoryPrice, 0.0f) << name << " " << item.shortName();
            EXPECT_GE(item.rating, 0.0f);
            EXPECT_LE(item.rating, 5.0f);
            EXPECT_TRUE(item.hwHash.empty()) << "catalogue entries carry no id: " << item.shortName();
            EXPECT_GE(item.iconIndex, 0);
            EXPECT_LT(item.iconIndex, 8);
        }
    });
    ForEachHardwareList([](const std::string& name, const auto& list) {
        for (const auto& item : list) {
            // Items start unworn. The exact comparison is sound because a float holds 100 without
            // rounding.
            EXPECT_EQ(item.wear, 100.0f) << name << " " << item.shortName();
            EXPECT_GE(item.prefabIndex, 0);
            EXPECT_LT(item.prefabIndex, 4);
        }
    });
    for (const CPU& c : HardWareDB::cpus()) {
        EXPECT_GT(c.frequency, 0) << c.shortName();
        // Equal is allowed, for processors without a boost.
        EXPECT_GE(c.frequency_turboBoost, c.frequency) << c.shortName();
        EXPECT_GT(c.lithography, 0) << c.shortName();
        EXPECT_GE(c.countOfThreads, c.countOfCores) << c.shortName();
        EXPECT_TRUE(WholeUnits(c.l1Cache) && WholeUnits(c.maxSupportedMemorySize)) << c.shortName();
        // Both halves matter: no area covered, and a paste equal to a default one in each field.
        EXPECT_EQ(c.thermalGreaseArea, 0.0f);
        EXPECT_TRUE(SameFields(c.thermalGrease, ThermalGrease())) << "no paste spread on " << c.shortName();
    }
    for (const VideoCard& v : HardWareDB::videoCards()) {
        EXPECT_GT(v.coreFrequency, 0) << v.shortName();
        EXPECT_GT(v.memoryFrequency, 0) << v.shortName();
        EXPECT_TRUE(WholeUnits(v.memorySize)) << v.shortName();
        EXPECT_TRUE(v.chipManufacturer == "AVIDIA" || v.chipManufacturer == "RMD") << v.shortName();
    }
    for (const RAM& r : HardWareDB::RAMs()) {
        EXPECT_GT(r.frequencyOfRAM, 0);
        EXPECT_TRUE(WholeUnits(r.sizeOfRAM)) << r.shortName();
        // Relies on the enum's order, in which the values after DDR4 do not stand for a single
        // type. A stick with such a value would also get a limit of 0 from ClockLimit.
        EXPECT_LE(static_cast<int>(r.ramType), static_cast<int>(RAMType::DDR4)) << "a stick is of one type";
    }
    for (const MotherBoard& b : HardWareDB::motherBoards()) {
        EXPECT_TRUE(WholeUnits(b.maxSizeRAM)) << b.shortName();
        EXPECT_GT(b.maxFreqRAM, 0);
    }
    for (const HDD& d : HardWareDB::HDDs()) {
        EXPECT_TRUE(WholeUnits(d.size));
        EXPECT_GT(d.RPMSpindle, 0);
    }
    for (const SSD& d : HardWareDB::SSDs())
        EXPECT_TRUE(WholeUnits(d.size));
    for (const PowerSupply& p : HardWareDB::PowerSupplys())
        EXPECT_GT(p.power, 0);
    for (const Cooler& k : HardWareDB::Coolers()) {
        EXPECT_GT(k.maxCoolTDP, 0);
        EXPECT_FALSE(k.suppSockets.empty());
    }
    for (const PCCase& c : HardWareDB::PCCases()) {
        EXPECT_FALSE(c.suppff.empty());
        // The flag and the built-in supply have to agree in both directions: a flagged case has a
        // supply with power, and one without the flag has none.
        EXPECT_EQ(c.integratedPS, c.ps.power > 0) << c.shortName();
        EXPECT_LT(static_cast<int>(c.color), 7);
    }
    for (const CPU& c : HardWareDB::cpus())
        EXPECT_TRUE(c.manufacturer == "INTOL" || c.manufacturer == "RMD") << c.shortName();
}

// Find hands out a copy of the entry for the entry's own keys: no two entries of a kind share them.
TEST_F(GameCatalogue, EveryEntryIsFoundByItsOwnKeys) {
    // Looks at the value only after checking that there is one. Find returns the first match, so
    // if a later entry had the same keys and other fields, it would be compared with the earlier
    // one and fail.
    auto same = [](const auto& entry, const auto& found) {
        return found.has_value() && SameFields(entry, *found);
    };
    for (const auto& x : HardWareDB::PCCases())
        EXPECT_TRUE(same(x, PCCase::Find(x.manufacturer, x.model)));
    for (const auto& x : HardWareDB::motherBoards())
        EXPECT_TRUE(same(x, MotherBoard::Find(x.manufacturer, x.model))) << x.shortName();
    for (const auto& x : HardWareDB::cpus())
        EXPECT_TRUE(same(x, CPU::Find(x.manufacturer, x.model)));
    // Cards need the chip's maker as a third key besides maker and model.
    for (const auto& x : HardWareDB::videoCards())
        EXPECT_TRUE(same(x, VideoCard::Find(x.manufacturer, x.chipManufacturer, x.model)));
    for (const auto& x : HardWareDB::RAMs())
        EXPECT_TRUE(same(x, RAM::Find(x.manufacturer, x.model)));
    for (const auto& x : HardWareDB::HDDs())
        EXPECT_TRUE(same(x, HDD::Find(x.manufacturer, x.model)));
    for (const auto& x : HardWareDB::SSDs())
        EXPECT_TRUE(same(x, SSD::Find(x.manufacturer, x.model)));
    for (const auto& x : HardWareDB::PowerSupplys())
        EXPECT_TRUE(same(x, PowerSupply::Find(x.manufacturer, x.model)));
    for (const auto& x : HardWareDB::Coolers())
        EXPECT_TRUE(same(x, Cooler::Find(x.manufacturer, x.model)));
    for (const auto& x : HardWareDB::ThermalGreases())
        EXPECT_TRUE(same(x, ThermalGrease::Find(x.manufacturer, x.model)));
    // Systems and programs have no maker and model; name and version take their place.
    for (const auto& x : HardWareDB::OSs())
        EXPECT_TRUE(same(x, OS::Find(x.osName, x.version)));
    for (const auto& x : HardWareDB::OSPrograms())
        EXPECT_TRUE(same(x, OSProgram::Find(x.programName, x.version)));
}

// The path is the kind's folder, the icon number, an underscore and a name: a card with icon 3 and
// an AVIDIA chip gives Sprites/Inventory/HWIcons/GPU/3_AVIDIA.
TEST_F(GameCatalogue, IconsFollowThePathRule) {
    EXPECT_EQ(HardWareDB::PCCases().front().iconSprite(),
              "Sprites/Inventory/HWIcons/CASE/" + std::to_string(HardWareDB::PCCases().front().iconIndex) +
                  "_" + HardWareDB::PCCases().front().manufacturer);
    // The chip's maker names the picture, so cards of different makers with the same chip and
    // number share one.
    for (const VideoCard& v : HardWareDB::videoCards())
        EXPECT_EQ(v.iconSprite(),
                  "Sprites/Inventory/HWIcons/GPU/" + std::to_string(v.iconIndex) + "_" + v.chipManufacturer);
    // Programs have no folder of their own: their pictures lie in OS, under the program's name.
    for (const OSProgram& p : HardWareDB::OSPrograms())
        EXPECT_EQ(p.iconSprite(),
                  "Sprites/Inventory/HWIcons/OS/" + std::to_string(p.iconIndex) + "_" + p.programName);
}

// Every icon the shipped items ask for is a drawn picture: a missing one would show a placeholder
// tile in the shops and the inventory.
TEST_F(GameCatalogue, EveryIconIsDrawn) {
    // Has to come first, since the lookups below resolve paths under this root.
    engine::Resources::SetAssetsRoot(PCW_SOURCE_ASSETS);
    // Looks for the path with each of the image extensions, so a picture may be in whichever
    // format the engine takes.
    auto drawn = [](const std::string& path) {
        return engine::Resources::Resolve(path, engine::Resources::ImageExtensions()).has_value();
    };
    ForEachList([&](const std::string& name, const auto& list) {
        for (const auto& item : list)
            EXPECT_TRUE(drawn(item.iconSprite())) << name << ": " << item.iconSprite();
    });
    for (const PCCase& c : HardWareDB::PCCases()) {
        // A case without a built-in supply has no supply picture to ask for.
        if (!c.integratedPS) continue;
        EXPECT_TRUE(drawn(c.ps.iconSprite())) << c.shortName() << ": " << c.ps.iconSprite();
    }
    // The item buttons spell the cooler folder in capitals.
    for (const Cooler& c : HardWareDB::Coolers())
        EXPECT_TRUE(drawn(item_detail::IconPath("COOLER", c.iconIndex, c.manufacturer))) << c.shortName();
    // The free system and the built-in programs are not in the catalogue.
    EXPECT_TRUE(drawn(OS::LINUX.iconSprite()));
    // Goes over pointers, so the built-in programs are not copied into the list.
    for (const OSProgram* p : {&OSProgram::DRIVERPACK, &OSProgram::CCLEANER, &OSProgram::GEEKBENCH,
                               &OSProgram::WALL, &OSProgram::CHROME})
        EXPECT_TRUE(drawn(p->iconSprite())) << p->iconSprite();
}

// A deep copy goes through the plain form; every catalogue record must come back from it unchanged.
TEST_F(GameCatalogue, EveryItemSurvivesThePlainRoundTrip) {
    ForEachList([](const std::string& name, const auto& list) {
        using T = typename std::remove_cvref_t<decltype(list)>::value_type;
        for (const T& item : list) {
            const T copy = item;
            const auto back = JSON::UFrom<T>(JSON::UTo(copy));
            // Needed before the result is read. It leaves this lambda only, so one failing list
            // does not keep the others from being checked.
            ASSERT_TRUE(back.has_value()) << name;
            // Both plain forms go into the message, so the field that changed can be read from the
            // failure itself.
            EXPECT_TRUE(SameFields(copy, *back)) << name << ": " << JSON::UTo(copy) << "\n"
                                                 << JSON::UTo(*back);
        }
    });
}

} // namespace
} // namespace pcw
