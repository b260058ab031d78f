/*
 * Builds Device objects on made-up environments and checks the language, culture, data folder and
 * address handling that follow from them. Env turns a table of variables into the lookup function
 * a Device takes, so each expected result can be read from the test itself. The address tests
 * share a fixture with one device; they choose its mode first, call OpenURL, then compare
 * OpenedURLs with the lines a LogCapture took. The last data folder test works on the real disk,
 * inside a temporary folder it removes at the end.
 */
#include "engine/Device.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;
using engine::Device;
using engine::SystemLanguage;

namespace {

// A made-up environment, so no test depends on the machine's.
Device::Environment Env(std::map<std::string, std::string> vars) {
    // The lambda owns the map, so the lookup stays valid after Env returns. A name that isn't in
    // the map gives nullopt, while one mapped to "" gives an empty string: unset and empty stay
    // distinct for the tests below.
    return [vars = std::move(vars)](std::string_view name) -> std::optional<std::string> {
        // The map compares std::string keys, so the view is copied into one before the search.
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(DeviceLanguageTest, LocalesMapToLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Codeset and "@" modifier don't change the result, case is ignored, and "_" and "-" both
    // separate the region. Regions or scripts split Chinese: zh_SG is simplified, zh_HK
    // traditional, bare zh plain Chinese. "C" and "POSIX" count as English, but an empty text, a
    // missing language part ("_DE") or an unlisted code gives Unknown.
    const Case cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"pt_BR", SystemLanguage::Portuguese},
        {"pt-PT", SystemLanguage::Portuguese},
        {"ES_es", SystemLanguage::Spanish},
        {"fr", SystemLanguage::French},
        {"uk_UA.UTF-8", SystemLanguage::Ukrainian},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"sr_RS@latin", SystemLanguage::SerboCroatian},
        {"hr_HR", SystemLanguage::SerboCroatian},
        {"nb_NO.UTF-8", SystemLanguage::Norwegian},
        {"nn_NO", SystemLanguage::Norwegian},
        {"iw_IL", SystemLanguage::Hebrew},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh-Hant-HK", SystemLanguage::ChineseTraditional},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::Unknown},
        {"_DE", SystemLanguage::Unknown},
        {"xx_YY.UTF-8", SystemLanguage::Unknown},
        {"klingon", SystemLanguage::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::LanguageName(engine::LanguageFromLocale(c.locale)),
                  engine::LanguageName(c.language))
            << '"' << c.locale << '"';
}

// Every language has a name of its own and a code that reads back to it.
TEST(DeviceLanguageTest, NamesAndCodesAreDistinctAndReadBack) {
    std::map<std::string_view, int> names, codes;
    // The loop relies on the enumerators running from 0 without gaps and on Unknown being the
    // last; a language placed after Unknown would go unchecked.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        const auto name = engine::LanguageName(language);
        EXPECT_FALSE(name.empty()) << i;
        // A first lookup inserts 0, so the first sight of a name counts 1 and a second language
        // with the same name counts 2 and fails.
        EXPECT_EQ(++names[name], 1) << name;
        // Unknown has no code, and "" reads as Unknown rather than a language, so the code checks
        // below don't apply to it.
        if (language == SystemLanguage::Unknown) {
            EXPECT_EQ(engine::LanguageCode(language), "");
            continue;
        }
        EXPECT_EQ(++codes[engine::LanguageCode(language)], 1) << name;
        // The bare code is passed in as if it were a locale, so every code must also be one that
        // LanguageFromLocale accepts without a region.
        EXPECT_EQ(engine::LanguageFromLocale(engine::LanguageCode(language)), language) << name;
    }
    // The loop proves just that names and codes are consistent; two swapped names would pass it.
    // One fixed pair ties them to real values.
    EXPECT_EQ(engine::LanguageName(SystemLanguage::German), "German");
    EXPECT_EQ(engine::LanguageCode(SystemLanguage::German), "de");
}

TEST(DeviceLanguageTest, EnvironmentOrderDecides) {
    struct Case {
        std::map<std::string, std::string> env;
        SystemLanguage language;
    };
    // LANGUAGE is a colon-separated list read first: "xx:pl" skips the unknown xx and gives
    // Polish, and a list with no known entry falls through to the next variable. After it come
    // LC_ALL, LC_MESSAGES and LANG, where an empty value counts as unset. A filled one decides
    // even if unknown: LC_ALL "xx_XX" gives Unknown although LANG says de_DE.
    const Case cases[] = {
        {{{"LANGUAGE", "de:en"}, {"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "it_IT"}}, SystemLanguage::German},
        {{{"LANGUAGE", "xx:pl"}, {"LANG", "it_IT"}}, SystemLanguage::Polish},
        {{{"LANGUAGE", "xx"}, {"LANG", "it_IT"}}, SystemLanguage::Italian},
        {{{"LANGUAGE", ""}, {"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "sv_SE"}, {"LANG", "it_IT"}},
         SystemLanguage::Russian},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "sv_SE.UTF-8"}, {"LANG", "it_IT"}}, SystemLanguage::Swedish},
        {{{"LANG", "de_DE.UTF-8"}}, SystemLanguage::German},
        {{{"LC_ALL", "xx_XX"}, {"LANG", "de_DE"}}, SystemLanguage::Unknown},
        {{}, SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        Device device(Env(c.env));
        EXPECT_EQ(device.LanguageName(), engine::LanguageName(c.language));
    }
}

TEST(DeviceLanguageTest, OverrideWinsUntilCleared) {
    Device device(Env({{"LANG", "de_DE.UTF-8"}}));
    EXPECT_EQ(device.LanguageName(), "German");
    EXPECT_EQ(device.LanguageCode(), "de");
    device.SetLanguage(SystemLanguage::French);
    EXPECT_EQ(device.LanguageName(), "French");
    EXPECT_EQ(device.LanguageCode(), "fr");
    // Clearing falls back to what the environment says, so German returns without LANG being set
    // again.
    device.ClearLanguageOverride();
    EXPECT_EQ(device.Language(), SystemLanguage::German);
}

TEST(DeviceTest, DefaultsForAFreshDevice) {
    Device device(Env({}));
    // Comparing with the macro alone would also pass if the build defined it as an empty string,
    // hence the second check.
    EXPECT_EQ(device.ApplicationVersion(), PCW_VERSION);
    EXPECT_FALSE(device.ApplicationVersion().empty());
    EXPECT_TRUE(device.InternetReachable());
    EXPECT_TRUE(device.GetCulture().IsInvariant());
    EXPECT_EQ(device.GetCulture().decimalSeparator, ".");
    device.SetInternetReachable(false);
    EXPECT_FALSE(device.InternetReachable());
}

TEST(DeviceTest, CulturesByName) {
    auto german = engine::Culture::Find("de-DE");
    ASSERT_TRUE(german);
    EXPECT_EQ(german->decimalSeparator, ",");
    EXPECT_EQ(german->shortDatePattern, "dd.MM.yyyy");
    // Culture names match regardless of case. The empty name is a valid one, for the invariant
    // culture, while an unlisted name finds nothing.
    ASSERT_TRUE(engine::Culture::Find("EN-us"));
    ASSERT_TRUE(engine::Culture::Find(""));
    EXPECT_TRUE(engine::Culture::Find("")->IsInvariant());
    EXPECT_FALSE(engine::Culture::Find("xx-YY"));
}

// ---- Opening addresses ----------------------------------------------------------------------

class DeviceUrlTest : public ::testing::Test {
protected:
    // Refused addresses are logged, so echo is off while these tests run. The setting is static
    // and outlives the fixture, which is why TearDown turns it back on.
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
    // The test framework makes a new fixture for each test, so the list of opened addresses starts
    // empty every time.
    Device device{Env({})};
};

TEST_F(DeviceUrlTest, OnlyWebAddressesAreOpened) {
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(document.cookie)",
        "JavaScript:alert(1)",
        "data:text/html,<script>alert(1)</script>",
        "ftp://example.org/file",
        "mailto:someone@example.org",
        "example.org",
        "",
        "http://",
        "https:///etc/passwd",
        " https://example.org",
        "https://example.org/a b",
        "https://example.org/\nGET /admin",
        "https://example.org/\x7f",
        "-https://example.org",
        "httpx://example.org",
    };
    // Refusal comes before any mode is consulted, so the desktop mode is safe to test here.
    for (auto mode : {Device::UrlMode::Desktop, Device::UrlMode::Record}) {
        device.SetUrlMode(mode);
        for (const char* address : refused) {
            // A new capture per address starts the count at zero, so one refusal must write
            // exactly one line.
            engine::LogCapture log;
            EXPECT_FALSE(device.OpenURL(address)) << address;
            EXPECT_EQ(log.Count("[DEVICE] refused"), 1u) << address;
            // One address contains a line break; it must not reach the log raw, or a single
            // refusal would look like two entries.
            for (const auto& line : log.Lines())
                EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(device.OpenedURLs().empty());
}

TEST_F(DeviceUrlTest, RecordModeKeepsAddressesInOrder) {
    device.SetUrlMode(Device::UrlMode::Record);
    // Addresses are kept exactly as given: the upper-case scheme, the port, the query and the
    // percent-encoded bytes must all come back unchanged.
    const std::vector<std::string> accepted{
        "https://example.org",
        "HTTP://example.org/path?q=1&r=2#top",
        "http://127.0.0.1:8080/x",
        "https://example.org/%E4%BD%A0",
    };
    engine::LogCapture log;
    for (const auto& address : accepted)
        EXPECT_TRUE(device.OpenURL(address)) << address;
    EXPECT_EQ(device.OpenedURLs(), accepted);
    EXPECT_EQ(log.Count("[DEVICE]"), 0u);
}

TEST_F(DeviceUrlTest, OnlyAllowedLocalPagesOpenAsFileAddresses) {
    device.SetUrlMode(Device::UrlMode::Record);
    const std::string page = device.AllowLocalPage("/opt/game files/assets/privacy.html");
    EXPECT_EQ(page, "file:///opt/game%20files/assets/privacy.html");
    // The ".." is resolved before the address is formed, so two spellings of a path give one
    // address.
    EXPECT_EQ(device.AllowLocalPage("/opt/game files/assets/../assets/privacy.html"), page)
        << "one page, one address";
    engine::LogCapture log;
    EXPECT_TRUE(device.OpenURL(page));
    // Allowing a page opens up neither its folder nor other spellings: a neighbour is refused, and
    // so is the same page with a raw space instead of %20. With /etc/passwd that makes the three
    // refusals counted below.
    for (const char* other : {"file:///etc/passwd", "file:///opt/game%20files/assets/other.html",
                              "file:///opt/game files/assets/privacy.html"})
        EXPECT_FALSE(device.OpenURL(other)) << other;
    EXPECT_EQ(device.OpenedURLs(), std::vector<std::string>{page});
    EXPECT_EQ(log.Count("[DEVICE] refused"), 3u);
}

// ---- Data folder ----------------------------------------------------------------------------

TEST(DeviceDataFolderTest, ChosenFromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        fs::path expected;
    };
    // XDG_DATA_HOME counts when it holds an absolute path; empty or relative, it is ignored and
    // HOME with .local/share is used instead.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/data/xdg"}, {"HOME", "/home/ann"}}, "/data/xdg/pcworkshop"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/pcworkshop"},
        {{{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/ann"}}, "/home/ann/.local/share/pcworkshop"},
        {{{"HOME", "/home/bob"}}, "/home/bob/.local/share/pcworkshop"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::DefaultDataFolder(Env(c.env)), c.expected);
    // With no HOME the account's home folder is used; it still ends in the same place.
    EXPECT_TRUE(Device::DefaultDataFolder(Env({})).string().ends_with(".local/share/pcworkshop"));
}

TEST(DeviceDataFolderTest, MadeWhenFirstAskedFor) {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer that stays alive
    // during the call.
    std::string pattern = (fs::temp_directory_path() / "pcw-device-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    Device device(Env({{"XDG_DATA_HOME", root.string()}}));
    const fs::path expected = root / "pcworkshop";
    // Building the Device must not create anything; the first DataFolder call does, so this check
    // has to come before it.
    EXPECT_FALSE(fs::exists(expected));
    EXPECT_EQ(device.DataFolder(), expected);
    EXPECT_TRUE(fs::is_directory(expected));

    // The command line's folder wins, and a relative one is made absolute.
    device.SetDataFolder(root / "given" / "dir");
    EXPECT_EQ(device.DataFolder(), root / "given" / "dir");
    EXPECT_TRUE(fs::is_directory(root / "given" / "dir"));
    device.SetDataFolder("relative-data");
    EXPECT_TRUE(device.DataFolder().is_absolute());
    // With an error code, remove_all reports a failure instead of throwing, so a failed cleanup
    // doesn't fail the test.
    std::error_code ec;
    fs::remove_all(device.DataFolder(), ec);
    fs::remove_all(root, ec);
}

} // namespace
