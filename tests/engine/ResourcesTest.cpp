/*
 * Checks how asset names turn into files, what is cached, and what stands in for a missing sprite.
 * The fixture builds a small asset tree in the temporary folder, points the global assets root at
 * it, and puts the previous root back afterwards. Tests add or overwrite files through Write and
 * then ask Resources for them, so an old text shows that the cache answered and a new one that the
 * file was read again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        std::random_device rd;
        // The random number keeps the folders of different runs apart.
        root = std::filesystem::temp_directory_path() / ("pcw-assets-" + std::to_string(rd()));
        Write("names.json", R"({"boys":["Adam"]})");
        Write("Texts/Notes.txt", "notes");
        Write("Sprites/Inventory/HWIcons/COOLER/3_Arctic.png", "png");
        // Must be read before the next line replaces it; TearDown needs it so that later tests in
        // the process get their usual root.
        previous = Resources::AssetsRoot();
        Resources::SetAssetsRoot(root);
    }
    void TearDown() override {
        Resources::SetAssetsRoot(previous);
        // With an error code remove_all reports a failure instead of throwing, so a file that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // Makes the missing folders and replaces any earlier content. The stream is a temporary,
    // closed at the end of its statement, so a read right after the call sees the whole text.
    void Write(const std::string& rel, const std::string& text) {
        auto file = root / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::filesystem::path root, previous;
};

TEST_F(ResourcesTest, FindsFilesWhateverTheirLetterCase) {
    struct Case {
        const char* asked;
        const char* found; // relative to the root; empty: none
    };
    // The first four rows ask for one file: by its exact name without extension, with another
    // folder case, with backslashes and an upper-case extension, and with a leading slash. The
    // last four expect nothing: a name that is not there, a folder, a path through "..", and an
    // empty name.
    const Case cases[] = {
        {"Sprites/Inventory/HWIcons/COOLER/3_Arctic", "Sprites/Inventory/HWIcons/COOLER/3_Arctic.png"},
        {"Sprites/Inventory/HWIcons/Cooler/3_Arctic", "Sprites/Inventory/HWIcons/COOLER/3_Arctic.png"},
        {"sprites\\inventory\\hwicons\\cooler\\3_ARCTIC.PNG",
         "Sprites/Inventory/HWIcons/COOLER/3_Arctic.png"},
        {"/Sprites/Inventory/HWIcons/COOLER/3_Arctic", "Sprites/Inventory/HWIcons/COOLER/3_Arctic.png"},
        {"Sprites/Inventory/HWIcons/COOLER/4_Arctic", ""},
        {"Sprites/Inventory/HWIcons", ""},
        {"Texts/../names.json", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto file = Resources::Resolve(c.asked, Resources::ImageExtensions());
        if (*c.found)
            EXPECT_EQ(file, root / c.found) << c.asked;
        else
            EXPECT_FALSE(file) << c.asked;
    }
}

TEST_F(ResourcesTest, TextAssetsByNameWithoutExtensionAndCached) {
    EXPECT_EQ(Resources::LoadText("names"), R"({"boys":["Adam"]})");
    EXPECT_EQ(Resources::LoadJson("NAMES"), R"({"boys":["Adam"]})");
    EXPECT_EQ(Resources::LoadText("texts/notes"), "notes");
    EXPECT_FALSE(Resources::LoadJson("texts/notes")) << "a JSON asset is a .json file";
    Write("names.json", "changed");
    EXPECT_EQ(Resources::LoadText("names"), R"({"boys":["Adam"]})") << "read once";
    // The capture starts here, so the count covers the miss below and not whatever the refused
    // LoadJson above may have logged.
    LogCapture log;
    EXPECT_FALSE(Resources::LoadText("missing"));
    EXPECT_EQ(log.Count("[RESOURCES]"), 1u);
}

// A document read once (the catalogue) is read each time it is asked for and never kept.
TEST_F(ResourcesTest, ReadJsonReadsTheFileEachTimeAndKeepsNothing) {
    Write("Big.json", R"({"n":1})");
    EXPECT_EQ(Resources::ReadJson("big"), R"({"n":1})");
    Write("Big.json", R"({"n":2})");
    EXPECT_EQ(Resources::ReadJson("big"), R"({"n":2})") << "not kept";
    // Had the first ReadJson left its text in the cache, this would give 1 for n.
    EXPECT_EQ(Resources::LoadJson("big"), R"({"n":2})");
    EXPECT_FALSE(Resources::ReadJson("texts/notes")) << "a JSON asset is a .json file";
    EXPECT_FALSE(Resources::ReadFile(root / "none.json"));
    EXPECT_EQ(Resources::ReadFile(root / "Texts/Notes.txt"), "notes");
}

// A file's bytes exactly, whatever they hold and however long; nothing for what is not a file.
TEST_F(ResourcesTest, ReadFileGivesTheWholeBytesOfAFileOnly) {
    std::string binary(300000, '\0');
    // The fixed seed gives the same bytes in every run, zero bytes and line ends among them.
    std::mt19937 rng(3);
    for (char& c : binary)
        c = static_cast<char>(rng());
    Write("Binary.bin", binary);
    Write("Empty.txt", "");
    struct Case {
        const char* name;
        std::filesystem::path file;
        // nullopt stands for no file, an empty string for a file with no bytes; the two must not
        // be mixed up.
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"every byte value, longer than one read", root / "Binary.bin", binary},
        {"an empty file", root / "Empty.txt", std::string()},
        {"no such file", root / "none.json", std::nullopt},
        {"a folder", root / "Texts", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> read = Resources::ReadFile(c.file);
        // Ends the test on a mismatch, so when read holds a value below, c.bytes holds one too and
        // may be dereferenced.
        ASSERT_EQ(read.has_value(), c.bytes.has_value());
        if (read) {
            // Compared inside EXPECT_TRUE so that a failure prints the size and not 300000 raw
            // bytes.
            EXPECT_TRUE(*read == *c.bytes) << read->size() << " bytes";
        }
    }
}

TEST_F(ResourcesTest, MissingSpriteIsAPlaceholderLoggedOnce) {
    LogCapture log;
    Sprite found = Resources::LoadSprite("Sprites/Inventory/HWIcons/Cooler/3_Arctic");
    EXPECT_FALSE(found.placeholder);
    EXPECT_EQ(found.file, root / "Sprites/Inventory/HWIcons/COOLER/3_Arctic.png");

    Sprite a = Resources::LoadSprite("Sprites/Inventory/HWIcons/CPU/12_Vendorname");
    // The same missing path in lower case shares a's colour and adds no log line, so the three
    // misses give two lines.
    Sprite b = Resources::LoadSprite("sprites/inventory/hwicons/cpu/12_vendorname");
    Sprite other = Resources::LoadSprite("Sprites/Inventory/HWIcons/GPU/1_Other");
    EXPECT_TRUE(a.placeholder);
    EXPECT_TRUE(a.file.empty());
    EXPECT_EQ(a.placeholderColor, b.placeholderColor) << "the colour comes from the path, not its case";
    EXPECT_NE(a.placeholderColor, other.placeholderColor);
    // The name has 13 characters and is cut to nine plus "~", ten in all; "1_Other" has seven and
    // stays whole.
    EXPECT_EQ(a.label, "12_Vendor~");
    EXPECT_EQ(other.label, "1_Other");
    EXPECT_EQ(log.Count("[RESOURCES] Missing sprite"), 2u) << "once per missing path";
    EXPECT_TRUE(Resources::LoadSprite("").empty());
}

} // namespace
