// What reaches the log file: escaped lines, repeated causes held back with a count at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        file_ = fs::temp_directory_path() / ("pcw-log-" + std::to_string(rd()) + ".log");
        engine::Log::SetEcho(false);
        engine::Log::SetFile(file_);
    }
    void TearDown() override {
        engine::Log::SetFile({});
        engine::Log::SetEcho(true);
        std::error_code ec;
        fs::remove(file_, ec);
    }
    // The file's lines once the log is closed.
    std::vector<std::string> Close() {
        engine::Log::SetFile({});
        std::ifstream in(file_, std::ios::binary);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    static size_t CountWith(const std::vector<std::string>& lines, const std::string& text) {
        size_t n = 0;
        for (const auto& l : lines)
            n += l.find(text) != std::string::npos;
        return n;
    }
    fs::path file_;
};

// A record with thousands of wrong-typed items gives one line per item; the file keeps a few of each
// cause and says how many more there were, while a test capture still sees them all.
TEST_F(LogFileTest, RepeatedLinesOfOneCauseAreHeldBackWithACount) {
    engine::LogCapture capture;
    constexpr size_t kItems = 20000;
    for (size_t i = 0; i < kItems; ++i) {
        engine::Log::Write("[JSON DESERIALIZING ERROR] member 'inventory.pc[" + std::to_string(i) +
                           "]': expected an object, found an integer; JSON: " + std::to_string(i * 7));
        engine::Log::Write("[JSON DESERIALIZING ERROR] member 'inventory.ram[" + std::to_string(i) +
                           "].model': expected a string, found an array; JSON: [\"x" + std::to_string(i) +
                           "\"]");
        if (i == kItems / 2) engine::Log::Write("[STORE] could not write key \"User\": disk I/O error");
    }
    EXPECT_EQ(capture.Count("[JSON DESERIALIZING ERROR]"), 2 * kItems);

    const std::vector<std::string> lines = Close();
    EXPECT_EQ(CountWith(lines, "expected an object"), engine::Log::kRepeatsShown + 1); // with its count
    EXPECT_EQ(CountWith(lines, "expected a string"), engine::Log::kRepeatsShown + 1);
    EXPECT_EQ(CountWith(lines, "[STORE] could not write key"), 1u) << "another cause is not held back";
    const std::string held =
        std::to_string(kItems - engine::Log::kRepeatsShown) + " more lines like this one";
    ASSERT_EQ(CountWith(lines, held), 2u);
    EXPECT_NE(lines.back().find("[LOG] " + held), std::string::npos) << "the counts come at the end";
    EXPECT_NE(lines.back().find("member 'inventory."), std::string::npos) << lines.back();
    EXPECT_LT(fs::file_size(file_), 20000u);
}

TEST_F(LogFileTest, FlushWritesTheCountsSoFarAndTheCauseStaysCapped) {
    for (size_t i = 0; i < engine::Log::kRepeatsShown + 5; ++i)
        engine::Log::Write("[NETWORK TIME] http://127.0.0.1:8080/: no answer after " + std::to_string(i) +
                           " s");
    engine::Log::Flush();
    for (size_t i = 0; i < 3; ++i)
        engine::Log::Write("[NETWORK TIME] http://127.0.0.1:8080/: no answer after " + std::to_string(i) +
                           " s");
    const std::vector<std::string> lines = Close();
    EXPECT_EQ(CountWith(lines, "[LOG] 5 more lines"), 1u);
    EXPECT_EQ(CountWith(lines, "[LOG] 3 more lines"), 1u);
    EXPECT_EQ(CountWith(lines, "[NETWORK TIME]"), engine::Log::kRepeatsShown + 2);
}

// Each run adds to the file the runs before it left, in order; a flushed line is in the file while
// the log is still open (a run killed later keeps it).
TEST_F(LogFileTest, EachRunAddsToTheFileAndAFlushedLineIsThereAtOnce) {
    engine::Log::Write("[RUN] first");
    engine::Log::SetFile({});
    engine::Log::SetFile(file_);
    engine::Log::Write("[RUN] second");
    engine::Log::Flush();
    {
        std::ifstream in(file_, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(text, "[RUN] first\n[RUN] second\n");
    }
    engine::Log::Write("[RUN] third");
    EXPECT_EQ(Close(), (std::vector<std::string>{"[RUN] first", "[RUN] second", "[RUN] third"}));
}

// However many causes a long run meets, each one's first lines are written.
TEST_F(LogFileTest, LinesOfManyCausesAreAllWritten) {
    constexpr size_t kCauses = 10000;
    for (size_t i = 0; i < kCauses; ++i) {
        std::string word;
        for (size_t n = i; word.empty() || n; n /= 26)
            word += static_cast<char>('a' + n % 26);
        engine::Log::Write("[AUDIO] no clip on object " + word);
    }
    EXPECT_EQ(Close().size(), kCauses);
}

// Raw bytes from outside (a time service's answer, a file name) never break or garble a line.
TEST_F(LogFileTest, LinesAreEscapedAndStayOneLine) {
    struct Case {
        std::string raw;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"plain text", "plain text"},
        {"two\nlines\r", "two\\nlines\\r"},
        {"tab\there", "tab\\there"},
        {std::string("nul\0bell\x07 del\x7f", 14), "nul\\x00bell\\x07 del\\x7F"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xbe", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x92\xbe"},
        {"bad \xff\xfe end", "bad \\xFF\\xFE end"},
        {"cut \xc3", "cut \\xC3"},
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"C1 \xc2\x85", "C1 \\xC2\\x85"},
    };
    engine::LogCapture capture;
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Escaped(c.raw), c.written);
        engine::Log::Write("[T" + std::to_string(&c - cases.data()) + "] " + c.raw);
    }
    const std::vector<std::string> lines = Close();
    ASSERT_EQ(lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string expected = "[T" + std::to_string(i) + "] " + cases[i].written;
        EXPECT_EQ(lines[i], expected);
        EXPECT_EQ(capture.Lines().at(i), expected);
    }
}

TEST(LogExcerptTest, CutsShortOutsideAUtf8Character) {
    EXPECT_EQ(engine::Excerpt("short", 10), "short");
    EXPECT_EQ(engine::Excerpt("abcdef", 3), "abc...");
    EXPECT_EQ(engine::Excerpt("ab\xc3\xa9z", 3), "ab...");
    EXPECT_EQ(engine::Excerpt("a\xe2\x82\xac", 3), "a...");
    EXPECT_EQ(engine::Excerpt("\x80\x80\x80\x80\x80\x80", 5), "\x80\x80\x80\x80\x80...")
        << "not UTF-8 at all";
}

// The log of a long-played game is begun anew once it is past its size; the old one is kept beside
// it, over the one before, and a file under the size is appended to.
TEST_F(LogFileTest, AFileOverItsSizeIsMovedAsideAtOpen) {
    const fs::path aside = file_.string() + ".1";
    auto write = [](const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    };
    write(aside, "older\n");
    engine::Log::Write("first run");
    Close();
    engine::Log::SetFile(file_, 1000);
    engine::Log::Write("second run");
    std::vector<std::string> lines = Close();
    EXPECT_EQ(CountWith(lines, "first run"), 1u) << "under its size the file is appended to";
    EXPECT_EQ(CountWith(lines, "second run"), 1u);

    write(file_, std::string(1001, 'x') + "\n");
    engine::Log::SetFile(file_, 1000);
    engine::Log::Write("third run");
    lines = Close();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("third run"), std::string::npos);
    std::ifstream kept(aside, std::ios::binary);
    std::string first;
    std::getline(kept, first);
    EXPECT_EQ(first, std::string(1001, 'x')) << "the full file replaces the one kept before";
    std::error_code ec;
    fs::remove(aside, ec);
}

} // namespace
