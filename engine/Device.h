#pragma once
// Facts about the device the game runs on: version, language, network, the data folder, the
// culture of number and date texts, and opening an address in the desktop's browser. One
// instance belongs to the engine; tests make their own with a made-up environment.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The languages a device can report, by their English names.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
};

// "German", "ChineseSimplified", "Unknown".
std::string_view LanguageName(SystemLanguage language);
// ISO 639-1 code ("de"), with the script for the two Chinese forms ("zh-Hans"); "" for Unknown.
std::string_view LanguageCode(SystemLanguage language);
// A locale text as the environment gives it ("de_DE.UTF-8", "pt-BR", "zh_TW", "C") to its language.
SystemLanguage LanguageFromLocale(std::string_view locale);

// How numbers and dates are written as text. The invariant culture is the default.
struct Culture {
    std::string name;             // "" for the invariant culture, else like "de-DE"
    std::string shortDatePattern; // "MM/dd/yyyy"
    std::string longTimePattern;  // "HH:mm:ss"
    std::string decimalSeparator;
    std::string groupSeparator;

    static Culture Invariant();
    // A few known cultures by name; empty when the name is unknown.
    static std::optional<Culture> Find(std::string_view name);
    bool IsInvariant() const { return name.empty(); }
};

class Device {
public:
    // Looks up an environment variable; empty when it is not set.
    using Environment = std::function<std::optional<std::string>(std::string_view name)>;
    static Environment ProcessEnvironment();

    explicit Device(Environment environment = ProcessEnvironment());

    // The application version text ("0.1.0").
    const std::string& ApplicationVersion() const { return version_; }
    void SetApplicationVersion(std::string version) { version_ = std::move(version); }

    // From the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first one set) unless overridden.
    SystemLanguage Language() const { return languageOverride_.value_or(environmentLanguage_); }
    std::string_view LanguageName() const { return engine::LanguageName(Language()); }
    std::string_view LanguageCode() const { return engine::LanguageCode(Language()); }
    void SetLanguage(SystemLanguage language) { languageOverride_ = language; }
    void ClearLanguageOverride() { languageOverride_.reset(); }

    // A setting, not a probe: the game plays offline with its embedded services.
    bool InternetReachable() const { return internetReachable_; }
    void SetInternetReachable(bool reachable) { internetReachable_ = reachable; }

    // Hands an http or https address to the desktop's opener; anything else is refused and
    // logged. In Record mode (tests) the address is only added to OpenedURLs().
    enum class UrlMode { Desktop, Record };
    bool OpenURL(std::string_view address);
    void SetUrlMode(UrlMode mode) { urlMode_ = mode; }
    UrlMode GetUrlMode() const { return urlMode_; }
    const std::vector<std::string>& OpenedURLs() const { return openedUrls_; }
    static bool IsOpenableAddress(std::string_view address);
    // A page the game ships (its privacy page) is opened as a file address; only the files
    // allowed here are, every other address keeps the http/https rule. Returns the address.
    std::string AllowLocalPage(const std::filesystem::path& file);

    // --data-dir, else $XDG_DATA_HOME/pcworkshop, else ~/.local/share/pcworkshop. The folder
    // is made the first time it is asked for; a failure is logged and the path still returned.
    const std::filesystem::path& DataFolder();
    void SetDataFolder(const std::filesystem::path& folder);
    static std::filesystem::path DefaultDataFolder(const Environment& environment);

    const Culture& GetCulture() const { return culture_; }
    void SetCulture(Culture culture) { culture_ = std::move(culture); }

private:
    std::string version_;
    SystemLanguage environmentLanguage_;
    std::optional<SystemLanguage> languageOverride_;
    bool internetReachable_ = true;
    UrlMode urlMode_ = UrlMode::Desktop;
    std::vector<std::string> openedUrls_;
    std::vector<std::string> localPages_;
    std::filesystem::path dataFolder_;
    bool dataFolderMade_ = false;
    bool dataFolderReported_ = false;
    Culture culture_ = Culture::Invariant();
};

} // namespace engine
