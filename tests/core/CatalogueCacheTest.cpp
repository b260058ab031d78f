// The catalogue kept as read between launches: it reads back as the document reads, only for the
// document it was made from, and never from damaged bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/BinaryForm.h"
#include "core/CatalogueCache.h"
#include "core/HWPattern.h"
#include "core/HardWareDB.h"
#include "core/JSON.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace pcw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which CasesInCache then decodes to nothing.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so
// WriteDocument can set the file's time afterwards without a late flush changing it again.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each case a maker and a model, so that a load takes it as an item instead of skipping it.
HWPattern Cases(std::initializer_list<const char*> models) {
    HWPattern p;
    for (const char* model : models) {
        PCCasePattern c;
        c.model = model;
        c.obj.manufacturer = "AEROCOL";
        c.obj.model = model;
        p.pcCaseList.push_back(c);
    }
    return p;
}

// The two times differ by a tenth of a second, so each is a value of its own in the checks below.
const CatalogueSource kSource{"/assets/catalogue.json", 244760, 1'700'000'000'123'456'789,
                              1'700'000'000'223'456'789};

// Compares the patterns through their JSON text, so a field lost or altered by the binary form
// shows as a difference in the text.
TEST(CatalogueCacheTest, TheShippedCatalogueReadsBackAsTheDocumentReads) {
    const std::string text = ReadAll(fs::path(PCW_SOURCE_ASSETS) / "catalogue.json");
    const std::optional<HWPattern> read = ReadHWPattern(text);
    ASSERT_TRUE(read);
    const std::optional<HWPattern> back = DecodeCatalogueCache(EncodeCatalogueCache(kSource, *read), kSource);
    ASSERT_TRUE(back);
    EXPECT_EQ(JSON::To(*back), JSON::To(*read));
}

// The untouched cache must decode first; only then does each refusal below come from its one
// change.
TEST(CatalogueCacheTest, ACacheOfAnotherDocumentOrDamagedReadsAsNothing) {
    const std::string good = EncodeCatalogueCache(kSource, Cases({"Bolt", "Arc"}));
    ASSERT_TRUE(DecodeCatalogueCache(good, kSource));
    struct Case {
        const char* name;
        std::function<void(std::string&, CatalogueSource&)> change;
    };
    // Flipping one bit changes a byte whatever it held. The text of x keeps the cache's length, so
    // its size alone cannot give it away.
    const std::vector<Case> cases = {
        {"another document", [](std::string&, CatalogueSource& s) { s.path = "/elsewhere/catalogue.json"; }},
        {"another size", [](std::string&, CatalogueSource& s) { ++s.size; }},
        {"another modification time", [](std::string&, CatalogueSource& s) { s.modifiedNs += 1; }},
        {"another change time", [](std::string&, CatalogueSource& s) { s.changedNs += 1; }},
        {"a record's byte changed", [](std::string& b, CatalogueSource&) { b[b.size() - 20] ^= 0x01; }},
        {"another build's records", [](std::string& b, CatalogueSource&) { b[9] ^= 0x01; }},
        {"cut short", [](std::string& b, CatalogueSource&) { b.pop_back(); }},
        {"a byte more", [](std::string& b, CatalogueSource&) { b.push_back('\0'); }},
        {"only the header", [](std::string& b, CatalogueSource&) { b.resize(24); }},
        {"empty", [](std::string& b, CatalogueSource&) { b.clear(); }},
        {"not a cache", [](std::string& b, CatalogueSource&) { b = std::string(b.size(), 'x'); }},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case, so changes do not add up.
        std::string bytes = good;
        CatalogueSource source = kSource;
        c.change(bytes, source);
        EXPECT_FALSE(DecodeCatalogueCache(bytes, source)) << c.name;
    }
}

TEST(CatalogueCacheTest, TheReaderTakesNoValueARecordCannotHold) {
    // Sealed as the writer seals them, so only the reader's own checks stand in the way.
    HWPattern badRarity = Cases({"Bolt"});
    // The writer stores the number as it stands; the reader has to refuse a rarity outside the
    // enum.
    badRarity.pcCaseList[0].obj.rarity = static_cast<Rarity>(99);
    EXPECT_FALSE(DecodeCatalogueCache(EncodeCatalogueCache(kSource, badRarity), kSource));

    std::string bytes;
    binary::Write(bytes, std::vector<std::string>{"Bolt"});
    // Takes its own copy of the bytes, which lives as long as the reader working on it, and
    // answers true when the read fails.
    auto refused = [](std::string b) {
        binary::Reader r(b);
        std::vector<std::string> out;
        return !binary::Read(r, out);
    };
    // The count starts at byte 0 and the first text's length at byte 4. The count goes from 1 to 2
    // with one text present, the length from 4 to 100 with four bytes left.
    std::string longCount = bytes;
    longCount[0] = 2; // two texts announced, one there
    std::string longText = bytes;
    longText[4] = 100; // a text longer than what is left
    EXPECT_FALSE(refused(bytes));
    EXPECT_TRUE(refused(longCount));
    EXPECT_TRUE(refused(longText));

    std::string flag;
    binary::Write(flag, true);
    // A stored flag is 0 or 1; 2 must be refused, not taken as true.
    flag[0] = 2;
    binary::Reader r(flag);
    bool out = false;
    EXPECT_FALSE(binary::Read(r, out));
}

// The base shape; the flat ones below each differ from it in one respect.
struct ShapeA {
    int32_t a = 0;
    std::string b;
    PCW_FIELDS(ShapeA, a, b)
};
// Only the struct's own name differs, which must not change the fingerprint.
struct ShapeSame {
    int32_t a = 0;
    std::string b;
    PCW_FIELDS(ShapeSame, a, b)
};
// Same types in the same order; only a field's name differs.
struct ShapeRenamed {
    int32_t a = 0;
    std::string c;
    PCW_FIELDS(ShapeRenamed, a, c)
};
// Same fields, written in another order, so old bytes would be read into the wrong members.
struct ShapeReordered {
    std::string b;
    int32_t a = 0;
    PCW_FIELDS(ShapeReordered, b, a)
};
// Same names, but the number takes eight bytes instead of four.
struct ShapeWider {
    int64_t a = 0;
    std::string b;
    PCW_FIELDS(ShapeWider, a, b)
};
struct ShapeLonger {
    int32_t a = 0;
    std::string b;
    bool c = false;
    PCW_FIELDS(ShapeLonger, a, b, c)
};
// Differs from ShapeNestedOther only inside the list's element type, so the fingerprint has to
// descend into the elements.
struct ShapeNested {
    std::vector<ShapeA> a;
    PCW_FIELDS(ShapeNested, a)
};
struct ShapeNestedOther {
    std::vector<ShapeWider> a;
    PCW_FIELDS(ShapeNestedOther, a)
};

TEST(CatalogueCacheTest, TheFingerprintFollowsTheRecordsShapes) {
    using binary::Fingerprint;
    EXPECT_EQ(Fingerprint<ShapeA>(), Fingerprint<ShapeSame>());
    // Seven shapes, compared below as 21 pairs, so no two of them may share a fingerprint.
    const std::vector<std::uint64_t> differ = {Fingerprint<ShapeA>(),          Fingerprint<ShapeRenamed>(),
                                               Fingerprint<ShapeReordered>(),  Fingerprint<ShapeWider>(),
                                               Fingerprint<ShapeLonger>(),     Fingerprint<ShapeNested>(),
                                               Fingerprint<ShapeNestedOther>()};
    for (std::size_t i = 0; i < differ.size(); ++i)
        for (std::size_t j = i + 1; j < differ.size(); ++j)
            EXPECT_NE(differ[i], differ[j]) << i << " and " << j;
}

// Gives each test its own folder, with the cache beside the assets root and not in it, and puts
// the previous root back at the end.
class CatalogueCacheLoad : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The process id keeps test processes running side by side apart; leftovers under the same
        // id are removed first.
        dir_ = fs::path(::testing::TempDir()) / ("pcw-catalogue-cache-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "assets");
        previousRoot_ = engine::Resources::AssetsRoot();
        engine::Resources::SetAssetsRoot(dir_ / "assets");
    }
    void TearDown() override {
        engine::Resources::SetAssetsRoot(previousRoot_);
        fs::remove_all(dir_);
        engine::Log::SetEcho(true);
    }
    // The time is set after the write, which would otherwise overwrite it. The first document is
    // dated one second ahead, the second two.
    void WriteDocument(const HWPattern& p) {
        const fs::path file = document();
        WriteAll(file, JSON::To(p));
        // A later edit within the file system's clock tick still reads as another document.
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(++edits_));
    }
    fs::path document() const { return dir_ / "assets" / "catalogue.json"; }
    fs::path cache() const { return dir_ / "catalogue.cache"; }
    // The document must exist, since its source is dereferenced. A missing, foreign or damaged
    // cache counts as 0.
    std::size_t CasesInCache() {
        auto p = DecodeCatalogueCache(ReadAll(cache()), *CatalogueSource::Of(document()));
        return p ? p->pcCaseList.size() : 0;
    }

    engine::Engine run;
    fs::path dir_, previousRoot_;
    int edits_ = 0;
};

TEST_F(CatalogueCacheLoad, ALaunchReadsTheCacheUntilTheDocumentChanges) {
    WriteDocument(Cases({"Bolt", "Arc"}));
    ASSERT_TRUE(LoadHWDBFromAssetsThroughCache(cache()));
    EXPECT_EQ(HardWareDB::PCCases().size(), 2u);
    EXPECT_EQ(CasesInCache(), 2u) << "the first launch keeps what it read";

    // What the cache holds is what a launch loads, as long as it names this document.
    WriteAll(cache(), EncodeCatalogueCache(*CatalogueSource::Of(document()), Cases({"Only"})));
    // The document still holds two cases, so a single one named Only proves that the cache was
    // read.
    ASSERT_TRUE(LoadHWDBFromAssetsThroughCache(cache()));
    ASSERT_EQ(HardWareDB::PCCases().size(), 1u);
    EXPECT_EQ(HardWareDB::PCCases()[0].model, "Only");

    WriteDocument(Cases({"Bolt", "Arc", "Stratus"}));
    ASSERT_TRUE(LoadHWDBFromAssetsThroughCache(cache()));
    EXPECT_EQ(HardWareDB::PCCases().size(), 3u);
    EXPECT_EQ(CasesInCache(), 3u);

    // The document is unchanged here, so the three cases can only come from reading it again.
    WriteAll(cache(), "not a cache");
    ASSERT_TRUE(LoadHWDBFromAssetsThroughCache(cache()));
    EXPECT_EQ(HardWareDB::PCCases().size(), 3u);
    EXPECT_EQ(CasesInCache(), 3u) << "a damaged cache is made again";
}

TEST_F(CatalogueCacheLoad, WithoutAPlaceOrADocumentItLoadsAsBefore) {
    WriteDocument(Cases({"Bolt"}));
    ASSERT_TRUE(LoadHWDBFromAssetsThroughCache({}));
    EXPECT_EQ(HardWareDB::PCCases().size(), 1u);
    EXPECT_FALSE(fs::exists(cache()));

    // A failed read must empty the earlier load and must not leave a cache behind.
    WriteAll(document(), "{ not a catalogue");
    EXPECT_FALSE(LoadHWDBFromAssetsThroughCache(cache()));
    EXPECT_TRUE(HardWareDB::PCCases().empty());
    EXPECT_FALSE(fs::exists(cache()));

    fs::remove(document());
    EXPECT_FALSE(LoadHWDBFromAssetsThroughCache(cache()));
}

} // namespace
} // namespace pcw
