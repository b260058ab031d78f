/*
 * Turns the process environment into a language and a data folder, and decides which addresses
 * reach the desktop's opener. The constructor does the lookups once through the function it is
 * given, so a variable changed later is not noticed. Locale texts go through LanguageFromLocale,
 * which searches the two tables below. OpenURL accepts an address that AllowLocalPage has listed
 * or whose form IsOpenableAddress approves. The data folder is just a path until DataFolder is
 * called, which creates it and records the outcome in two flags that SetDataFolder resets.
 */
#include "engine/Device.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {
namespace {

struct LanguageEntry {
    SystemLanguage language;
    std::string_view name;
    std::string_view code;
};

// The Unknown row must stay last, because Entry falls back to the final row for a value that has
// none.
constexpr std::array kLanguages{
    LanguageEntry{SystemLanguage::Afrikaans, "Afrikaans", "af"},
    LanguageEntry{SystemLanguage::Arabic, "Arabic", "ar"},
    LanguageEntry{SystemLanguage::Basque, "Basque", "eu"},
    LanguageEntry{SystemLanguage::Belarusian, "Belarusian", "be"},
    LanguageEntry{SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    LanguageEntry{SystemLanguage::Catalan, "Catalan", "ca"},
    LanguageEntry{SystemLanguage::Chinese, "Chinese", "zh"},
    LanguageEntry{SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh-Hans"},
    LanguageEntry{SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh-Hant"},
    LanguageEntry{SystemLanguage::Czech, "Czech", "cs"},
    LanguageEntry{SystemLanguage::Danish, "Danish", "da"},
    LanguageEntry{SystemLanguage::Dutch, "Dutch", "nl"},
    LanguageEntry{SystemLanguage::English, "English", "en"},
    LanguageEntry{SystemLanguage::Estonian, "Estonian", "et"},
    LanguageEntry{SystemLanguage::Faroese, "Faroese", "fo"},
    LanguageEntry{SystemLanguage::Finnish, "Finnish", "fi"},
    LanguageEntry{SystemLanguage::French, "French", "fr"},
    LanguageEntry{SystemLanguage::German, "German", "de"},
    LanguageEntry{SystemLanguage::Greek, "Greek", "el"},
    LanguageEntry{SystemLanguage::Hebrew, "Hebrew", "he"},
    LanguageEntry{SystemLanguage::Hindi, "Hindi", "hi"},
    LanguageEntry{SystemLanguage::Hungarian, "Hungarian", "hu"},
    LanguageEntry{SystemLanguage::Icelandic, "Icelandic", "is"},
    LanguageEntry{SystemLanguage::Indonesian, "Indonesian", "id"},
    LanguageEntry{SystemLanguage::Italian, "Italian", "it"},
    LanguageEntry{SystemLanguage::Japanese, "Japanese", "ja"},
    LanguageEntry{SystemLanguage::Korean, "Korean", "ko"},
    LanguageEntry{SystemLanguage::Latvian, "Latvian", "lv"},
    LanguageEntry{SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    LanguageEntry{SystemLanguage::Norwegian, "Norwegian", "no"},
    LanguageEntry{SystemLanguage::Polish, "Polish", "pl"},
    LanguageEntry{SystemLanguage::Portuguese, "Portuguese", "pt"},
    LanguageEntry{SystemLanguage::Romanian, "Romanian", "ro"},
    LanguageEntry{SystemLanguage::Russian, "Russian", "ru"},
    LanguageEntry{SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    LanguageEntry{SystemLanguage::Slovak, "Slovak", "sk"},
    LanguageEntry{SystemLanguage::Slovenian, "Slovenian", "sl"},
    LanguageEntry{SystemLanguage::Spanish, "Spanish", "es"},
    LanguageEntry{SystemLanguage::Swedish, "Swedish", "sv"},
    LanguageEntry{SystemLanguage::Thai, "Thai", "th"},
    LanguageEntry{SystemLanguage::Turkish, "Turkish", "tr"},
    LanguageEntry{SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    LanguageEntry{SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    LanguageEntry{SystemLanguage::Unknown, "Unknown", ""},
};

// Codes that name a language of the list under another code.
struct Alias {
    std::string_view code;
    SystemLanguage language;
};
// Searched after kLanguages with a lower-cased code, so the codes here must be lower case to
// match.
constexpr std::array kAliases{
    Alias{"nb", SystemLanguage::Norwegian},     Alias{"nn", SystemLanguage::Norwegian},
    Alias{"sr", SystemLanguage::SerboCroatian}, Alias{"hr", SystemLanguage::SerboCroatian},
    Alias{"bs", SystemLanguage::SerboCroatian}, Alias{"iw", SystemLanguage::Hebrew},
    Alias{"in", SystemLanguage::Indonesian},
};

const LanguageEntry& Entry(SystemLanguage language) {
    for (const auto& e : kLanguages)
        if (e.language == language) return e;
    return kLanguages.back();
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower on a negative char is undefined, and bytes of UTF-8 text can be
    // negative.
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Log excerpts of outside input: short, and with no control character to forge a line.
std::string SafeExcerpt(std::string_view text) {
    std::string out = Excerpt(text, 80);
    // Compared as unsigned, since a signed char from a UTF-8 letter would be negative and be
    // replaced as if it were below 0x20.
    for (auto& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

} // namespace

std::string_view LanguageName(SystemLanguage language) {
    return Entry(language).name;
}
std::string_view LanguageCode(SystemLanguage language) {
    return Entry(language).code;
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // "language[_territory][.codeset][@modifier]", or a tag with dashes ("zh-Hant-TW").
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the suffix is cut, so "C.UTF-8" also counts as English.
    if (locale == "C" || locale == "POSIX") return SystemLanguage::English;
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= gives an empty locale one round too, so parts has at least one entry and front() is
    // valid. "zh-Hant-TW" becomes "zh", "hant", "tw"; the last part sets start past the size,
    // which ends the loop.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        parts.push_back(Lower(locale.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& code = parts.front();
    if (code.empty()) return SystemLanguage::Unknown;
    if (code == "zh") {
        // The first part that decides wins, so a script beats the territory after it: "zh-Hans-HK"
        // is simplified although "hk" alone means traditional.
        for (size_t i = 1; i < parts.size(); ++i) {
            const auto& p = parts[i];
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
            if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
        }
        return SystemLanguage::Chinese;
    }
    // Only the first part is compared and the territory is ignored, so "pt-BR" gives Portuguese.
    for (const auto& e : kLanguages)
        if (e.code == code && e.language != SystemLanguage::Unknown) return e.language;
    for (const auto& a : kAliases)
        if (a.code == code) return a.language;
    return SystemLanguage::Unknown;
}

Culture Culture::Invariant() {
    return {"", "MM/dd/yyyy", "HH:mm:ss", ".", ","};
}

std::optional<Culture> Culture::Find(std::string_view name) {
    static const std::array<Culture, 6> known{{
        Invariant(),
        {"en-US", "M/d/yyyy", "h:mm:ss tt", ".", ","},
        {"en-GB", "dd/MM/yyyy", "HH:mm:ss", ".", ","},
        {"de-DE", "dd.MM.yyyy", "HH:mm:ss", ",", "."},
        {"fr-FR", "dd/MM/yyyy", "HH:mm:ss", ",", "\u00a0"},
        {"ru-RU", "dd.MM.yyyy", "H:mm:ss", ",", "\u00a0"},
    }};
    // Case is ignored but the whole name must match: "DE-de" finds de-DE, "de" finds nothing.
    const std::string wanted = Lower(name);
    for (const auto& c : known)
        if (Lower(c.name) == wanted) return c;
    return std::nullopt;
}

// ---- Device ---------------------------------------------------------------------------------

Device::Environment Device::ProcessEnvironment() {
    // The name is copied because getenv needs a terminating zero, which a string_view does not
    // promise. A variable set to nothing comes back as an empty string, not as nullopt, so callers
    // test for both.
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

Device::Device(Environment environment) : version_(PCW_VERSION) {
    environmentLanguage_ = SystemLanguage::Unknown;
    // LANGUAGE is a list of preferences ("de:en"): its first known entry wins.
    if (auto list = environment("LANGUAGE")) {
        std::string_view rest = *list;
        // For "xx:de:en" the first round yields Unknown, the second German, and the loop stops. If
        // no entry is known, the language stays Unknown and the variables below get their turn.
        while (!rest.empty() && environmentLanguage_ == SystemLanguage::Unknown) {
            size_t colon = rest.find(':');
            environmentLanguage_ = LanguageFromLocale(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    if (environmentLanguage_ == SystemLanguage::Unknown) {
        // Highest precedence first. The first one that is set and not empty settles it, even with
        // an unknown language: LC_ALL=xx with LANG=de_DE gives Unknown.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            auto value = environment(name);
            if (!value || value->empty()) continue;
            environmentLanguage_ = LanguageFromLocale(*value);
            break;
        }
    }
    dataFolder_ = DefaultDataFolder(environment);
}

bool Device::IsOpenableAddress(std::string_view address) {
    if (address.size() > 4096) return false;
    const std::string lower = Lower(address.substr(0, 8));
    size_t hostStart;
    if (lower.starts_with("https://"))
        hostStart = 8;
    else if (lower.starts_with("http://"))
        hostStart = 7;
    else
        return false;
    if (address.size() <= hostStart || address[hostStart] == '/') return false;
    // Spaces and control characters never belong in an address; refuse rather than guess.
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Unsigned, so that bytes of 0x80 and above pass instead of comparing as negative.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// The returned text is the key: OpenURL compares it character by character, so callers must hand
// it back unchanged.
std::string Device::AllowLocalPage(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(file, ec).lexically_normal();
    // If the absolute path cannot be worked out, the path is used as given.
    if (ec) full = file.lexically_normal();
    // Percent-encoded, so the address holds no blank or control character.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string address = "file://";
    for (unsigned char c : full.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            address.push_back(static_cast<char>(c));
        } else {
            address.push_back('%');
            // High half first, then low: a blank, 0x20, becomes "%20". The unsigned c keeps both
            // indexes within 0 to 15.
            address.push_back(kHex[c >> 4]);
            address.push_back(kHex[c & 15]);
        }
    }
    if (std::find(localPages_.begin(), localPages_.end(), address) == localPages_.end())
        localPages_.push_back(address);
    return address;
}

bool Device::OpenURL(std::string_view address) {
    const bool localPage = std::find(localPages_.begin(), localPages_.end(), address) != localPages_.end();
    if (!localPage && !IsOpenableAddress(address)) {
        Log::Write("[DEVICE] refused to open \"" + SafeExcerpt(address) +
                   "\": only http and https addresses are opened");
        return false;
    }
    // Comes after the check, so Record mode refuses the same addresses as Desktop mode and does
    // not list them.
    if (urlMode_ == UrlMode::Record) {
        openedUrls_.emplace_back(address);
        return true;
    }
    // The address is one argv element and no shell sees it.
    std::string arg(address);
    // A writable array, because posix_spawnp takes its arguments as char* without const.
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener reads from /dev/null, so it cannot take input from the terminal the game was
    // started in.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
        Log::Write("[DEVICE] cannot open \"" + SafeExcerpt(address) + "\": xdg-open: " + std::strerror(rc));
        return false;
    }
    // Reap the opener when it ends so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; without the retry the child would stay unreaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means the opener was started; its exit status is not looked at.
    return true;
}

std::filesystem::path Device::DefaultDataFolder(const Environment& environment) {
    namespace fs = std::filesystem;
    // The base directory spec ignores a relative XDG_DATA_HOME.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty() && fs::path(*xdg).is_absolute())
        return fs::path(*xdg) / "pcworkshop";
    fs::path home;
    if (auto h = environment("HOME"); h && !h->empty()) {
        home = *h;
    } else {
        // getpwuid_r puts its strings into buf, so pw_dir has to be copied into home before buf
        // goes. A result of 0 with found still null means the user has no entry, hence both tests.
        std::vector<char> buf(16384);
        passwd pw{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
            home = found->pw_dir;
    }
    // Last resort is the working folder; if that fails too, home stays empty and the result is a
    // relative path.
    if (home.empty()) {
        std::error_code ec;
        home = fs::current_path(ec);
    }
    return home / ".local" / "share" / "pcworkshop";
}

void Device::SetDataFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // Made absolute now, so a later change of the working folder does not move the data. If that
    // fails, the folder is kept as given.
    auto absolute = std::filesystem::absolute(folder, ec);
    dataFolder_ = ec ? folder : absolute;
    dataFolderMade_ = false;
    dataFolderReported_ = false;
}

const std::filesystem::path& Device::DataFolder() {
    // A failed attempt is repeated at each call but logged once per folder. After a success the
    // disk is not checked again, so a folder deleted later is not remade.
    if (!dataFolderMade_) {
        std::error_code ec;
        std::filesystem::create_directories(dataFolder_, ec);
        // is_directory runs only when creating gave no error, so ec still holds the creation error
        // for the message.
        if (ec || !std::filesystem::is_directory(dataFolder_, ec)) {
            if (!dataFolderReported_)
                Log::Write("[DEVICE] cannot make the data folder " + dataFolder_.string() + ": " +
                           (ec ? ec.message() : std::string("not a folder")));
            dataFolderReported_ = true;
        } else {
            dataFolderMade_ = true;
        }
    }
    return dataFolder_;
}

} // namespace engine
