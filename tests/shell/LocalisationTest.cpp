/*
 * Checks how a language is chosen, stored and shown, and whether the language files fit the code.
 * At start the controller takes the stored "ActiveLanguage" index or else the device language,
 * loads that file, and the enabled translators look up their keys in it. A tap on the flag moves
 * to the next list entry, stores its index and updates the texts. Texts stay as authored until a
 * frame has run after the scene load, so the tests run frames before they read them. The last
 * tests cover the parser, a broken file, and the shipped files against the keys found in the
 * source.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Resources.h"
#include "engine/ui/UIBuilder.h"
#include "shell/LanguageChanger.h"
#include "shell/LanguageTranslator.h"
#include "shell/LanguagesController.h"
#include "tests/support/Harness.h"

using namespace engine;
using pcw::LanguageChanger;
using pcw::LanguagePreset;
using pcw::LanguagesController;
using pcw::LanguageTranslator;
using testing_support::Harness;

namespace {

// The test with odd lists also uses kOtherScene + 1, which is 42, so that number is taken too.
constexpr int kScene = 40;
constexpr int kOtherScene = 41;

// These are compared whole with what the screen shows, so rewording the entry in a language file
// means changing it here as well.
const char* kEnglishNoInternet = "No internet connection. Please check your network and try again.";
const char* kGermanNoInternet = "Keine Internetverbindung. Bitte prüfe dein Netzwerk und versuche es erneut.";
const char* kSpanishNoInternet = "Sin conexión a internet. Comprueba tu red e inténtalo de nuevo.";

// A screen with a plain, a rich and a placeholder text, a text that is switched off, a text
// whose key no file has, and the flag button.
void BuildLanguageScene(Scene&) {
    Canvas* canvas = CreateCanvas("Canvas");
    GameObject* root = canvas->gameObject();
    pcw::CreateLanguagesController();
    Text* plain = CreateText(root, "Plain", "authored");
    pcw::AddTranslator(plain, "noInternetError");
    Text* rich = CreateText(root, "Rich", "authored");
    rich->richText = true;
    pcw::AddTranslator(rich, "popupErrorNotEnoughMoney");
    InputField* field = CreateInputField(root, "Field", "authored");
    // On an input field the translator writes to the placeholder, not to what the user types,
    // which is why Placeholder() reads that.
    pcw::AddTranslator(field, "nickNameErrorPopupHeader");
    Text* hidden = CreateText(root, "Hidden", "authored");
    pcw::AddTranslator(hidden, "popupOkButton");
    // Switched off before the first frame, so its translator is not among the active ones when the
    // controller starts.
    hidden->gameObject()->SetActive(false);
    Text* unknown = CreateText(root, "Unknown", "authored text");
    pcw::AddTranslator(unknown, "keyThatNoFileHas");
    Button* flag = pcw::CreateLanguageButton(root);
    RectTransform::Of(flag->gameObject())->Place({1, 1}, {1, 1}, {-20, -20}, {120, 80});
}

class LocalisationTest : public ::testing::Test {
protected:
    LocalisationTest() {
        // The device language is read when the controller starts, so a test that wants another one
        // must set it before loading the scene.
        h.engine().device().SetLanguage(SystemLanguage::English);
        h.engine().scenes().Register(kScene, "Languages", BuildLanguageScene);
        // This scene has no controller of its own, so its text can be translated only if the
        // language outlives the scene change.
        h.engine().scenes().Register(kOtherScene, "Other", [](Scene&) {
            Canvas* canvas = CreateCanvas("Canvas");
            pcw::AddTranslator(CreateText(canvas->gameObject(), "Plain", "authored"), "noInternetError");
        });
    }
    // The ASSERT needs a function that returns void. If it fails, it leaves Start only, and the
    // calling test goes on.
    void Start() {
        ASSERT_TRUE(h.engine().LoadSceneNow(kScene));
        h.Frames(2);
    }
    std::string Placeholder() const {
        auto* field = h.Find("Canvas/Field")->GetComponent<InputField>();
        // The placeholder is held under a more general type, so the cast relies on the field
        // having been built with a Text there.
        return static_cast<Text*>(field->placeholder.get())->text;
    }
    std::string Flag() const {
        return h.Find("Canvas/LanguageButton/Image")->GetComponent<Image>()->sprite.path;
    }
    KeyValueStore& store() { return h.engine().store(); }

    Harness h;
};

TEST_F(LocalisationTest, ThreeFlagTapsCycleThroughTheLanguagesAndEveryEnabledTextFollows) {
    Start();
    EXPECT_EQ(LanguagesController::ActiveLanguage(), SystemLanguage::English);
    EXPECT_EQ(h.TextOf("Canvas/Plain"), kEnglishNoInternet);
    EXPECT_EQ(h.TextOf("Canvas/Rich"), "You do not have enough money.");
    EXPECT_EQ(Placeholder(), "Invalid nickname");
    EXPECT_EQ(Flag(), "Sprites/Flags/English");
    EXPECT_FALSE(store().HasKey("ActiveLanguage")) << "only the flag button writes the choice";

    struct Step {
        int stored;
        SystemLanguage language;
        const char* plain;
        const char* rich;
        const char* placeholder;
        const char* flag;
    };
    // The list order is English 0, German 1, Spanish 2. From English, three taps store 1, 2 and
    // then 0 again, so the last row also checks the wrap at the end.
    const Step steps[] = {
        {1, SystemLanguage::German, kGermanNoInternet, "Du hast nicht genug Geld.", "Ungültiger Spitzname",
         "Sprites/Flags/German"},
        {2, SystemLanguage::Spanish, kSpanishNoInternet, "No tienes suficiente dinero.", "Apodo no válido",
         "Sprites/Flags/Spanish"},
        {0, SystemLanguage::English, kEnglishNoInternet, "You do not have enough money.", "Invalid nickname",
         "Sprites/Flags/English"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.stored);
        ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
        // The fallback of -1 keeps a missing entry apart from a stored 0, which is English.
        EXPECT_EQ(store().GetInt("ActiveLanguage", -1), s.stored);
        EXPECT_EQ(LanguagesController::ActiveLanguage(), s.language);
        EXPECT_EQ(h.TextOf("Canvas/Plain"), s.plain);
        EXPECT_EQ(h.TextOf("Canvas/Rich"), s.rich);
        EXPECT_EQ(Placeholder(), s.placeholder);
        EXPECT_EQ(Flag(), s.flag);
        EXPECT_EQ(h.TextOf("Canvas/Unknown"), "authored text")
            << "a key the file lacks keeps the authored text";
    }
    EXPECT_EQ(h.log().Count("Translation key (keyThatNoFileHas)"), 0u) << "scene texts do not log";
}

TEST_F(LocalisationTest, BeforeTheControllerStartsTextsKeepTheirAuthoredText) {
    EXPECT_EQ(LanguageTranslator::TranslateByKey("noInternetError"), "LANGUAGE NOT LOADED");
    ASSERT_TRUE(h.engine().LoadSceneNow(kScene));
    // Loading builds the objects but does not start the controller, so there is no language yet.
    // The texts must then keep what they have and not show this message.
    EXPECT_EQ(LanguageTranslator::TranslateByKey("noInternetError"), "LANGUAGE NOT LOADED");
    EXPECT_EQ(h.TextOf("Canvas/Plain"), "authored");
    h.Frames(1);
    EXPECT_EQ(LanguageTranslator::TranslateByKey("noInternetError"), kEnglishNoInternet);
    EXPECT_EQ(h.TextOf("Canvas/Plain"), kEnglishNoInternet);
}

TEST_F(LocalisationTest, ADisabledTextShowsTheNewLanguageWhenEnabledAgain) {
    Start();
    GameObject* hidden = h.engine().Find("Canvas")->Find("Hidden");
    // Looks for a translator on the hidden object in the shared list of active ones, which is what
    // a language change goes through.
    auto registered = [&] {
        for (LanguageTranslator* t : LanguagesController::activeLanguageTranslators())
            if (t->gameObject() == hidden) return true;
        return false;
    };
    EXPECT_FALSE(registered());
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton")); // Spanish
    // The two taps went through German to Spanish, and the switched-off text missed both.
    EXPECT_EQ(h.TextOf("Canvas/Hidden"), "authored");
    // Enabling alone has to register the translator and translate the text, as no frame runs
    // before the checks.
    hidden->SetActive(true);
    EXPECT_TRUE(registered());
    EXPECT_EQ(h.TextOf("Canvas/Hidden"), "Aceptar");

    // Switched off while the language changes, it catches up when it comes back.
    hidden->SetActive(false);
    EXPECT_FALSE(registered());
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton")); // English
    EXPECT_EQ(h.TextOf("Canvas/Hidden"), "Aceptar");
    hidden->SetActive(true);
    EXPECT_EQ(h.TextOf("Canvas/Hidden"), "OK");
}

TEST(LocalisationStartTest, TheLanguageAtStartComesFromTheStoredChoiceElseTheDevice) {
    struct Case {
        const char* name;
        SystemLanguage device;
        int stored; // -1: none
        SystemLanguage expected;
        const char* text;
        bool logged;
    };
    // A stored index outside the list leads to the default language, not to the device's: with a
    // German device, 7 gives English. It is also logged, while a device language without a file
    // falls back silently.
    const Case cases[] = {
        {"device German", SystemLanguage::German, -1, SystemLanguage::German, kGermanNoInternet, false},
        {"device without a file", SystemLanguage::French, -1, SystemLanguage::English, kEnglishNoInternet,
         false},
        {"stored choice wins", SystemLanguage::German, 2, SystemLanguage::Spanish, kSpanishNoInternet, false},
        {"stored index past the list", SystemLanguage::German, 7, SystemLanguage::English, kEnglishNoInternet,
         true},
        {"negative stored index", SystemLanguage::Spanish, -5, SystemLanguage::English, kEnglishNoInternet,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps the stored choice and the device language from
        // carrying over to the next.
        Harness fresh;
        fresh.engine().device().SetLanguage(c.device);
        // -1 stands for no stored value here, so the negative case has to use another number, -5.
        if (c.stored != -1) fresh.engine().store().SetInt("ActiveLanguage", c.stored);
        fresh.engine().scenes().Register(kScene, "Languages", BuildLanguageScene);
        ASSERT_TRUE(fresh.engine().LoadSceneNow(kScene));
        fresh.Frames(2);
        EXPECT_EQ(LanguagesController::ActiveLanguage(), c.expected);
        EXPECT_EQ(fresh.TextOf("Canvas/Plain"), c.text);
        EXPECT_EQ(fresh.log().Count("[LANGUAGE] stored language"), c.logged ? 1u : 0u);
    }
}

TEST_F(LocalisationTest, AMissingKeyIsLoggedAndYieldsTheKey) {
    Start();
    // The key itself comes back, so the caller still gets a text, and the log names the language
    // that lacks it.
    EXPECT_EQ(LanguageTranslator::TranslateByKey("noSuchKey"), "noSuchKey");
    EXPECT_EQ(h.log().Count(" Translation key (noSuchKey) is not found: [LANGUAGE: English]"), 1u);
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    // Asking the preset directly gives the same fallback and the same log line, now with German as
    // the language.
    EXPECT_EQ(LanguagesController::ActiveLanguagePreset().GetValue("noSuchKey"), "noSuchKey");
    EXPECT_EQ(h.log().Count(" Translation key (noSuchKey) is not found: [LANGUAGE: German]"), 1u);
}

TEST_F(LocalisationTest, TheChangeActionIsOneSlotRunAfterTheTextsChanged) {
    Start();
    std::vector<std::string> runs;
    LanguageChanger::OnLanguageChange() = [&] { runs.push_back("first"); };
    // This action reads the screen at the moment it runs. Getting the German text shows that the
    // translators were updated before the action was called.
    LanguageChanger::OnLanguageChange() = [&] { runs.push_back(h.TextOf("Canvas/Plain")); };
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    EXPECT_EQ(runs, (std::vector<std::string>{kGermanNoInternet})) << "assigning replaced the first action";
}

TEST_F(LocalisationTest, ASceneLoadKeepsTheLanguageAndTheNewTextsFollowIt) {
    Start();
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    h.engine().LoadScene(kOtherScene);
    h.Frames(1);
    // No controller was created in this scene, so German has to come from the state kept across
    // the load.
    EXPECT_EQ(LanguagesController::ActiveLanguage(), SystemLanguage::German);
    EXPECT_EQ(h.TextOf("Canvas/Plain"), kGermanNoInternet);
}

TEST_F(LocalisationTest, TheCycleStartsFromTheFirstEntryOfTheActiveLanguage) {
    // Two entries of one language, and a default language outside the list.
    h.engine().scenes().Register(kOtherScene + 1, "Odd lists", [](Scene&) {
        Canvas* canvas = CreateCanvas("Canvas");
        LanguagesController* c = pcw::CreateLanguagesController();
        auto shipped = LanguagesController::ShippedLanguages();
        // The list is German, Spanish, German, with English as the default outside it. The fields
        // are set inside the builder, before the first frame starts the controller.
        c->languageConfigs = {shipped[1], shipped[2], shipped[1]};
        c->defaultLanguage = shipped[0];
        pcw::AddTranslator(CreateText(canvas->gameObject(), "Plain", "authored"), "noInternetError");
        pcw::CreateLanguageButton(canvas->gameObject());
    });
    // Italian is not in the list either, so the start falls through to the default.
    h.engine().device().SetLanguage(SystemLanguage::Italian);
    ASSERT_TRUE(h.engine().LoadSceneNow(kOtherScene + 1));
    h.Frames(2);
    EXPECT_EQ(LanguagesController::ActiveLanguage(), SystemLanguage::English);
    EXPECT_EQ(Flag(), "Sprites/Flags/English") << "not listed: the default's flag";
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    EXPECT_EQ(store().GetInt("ActiveLanguage", -1), 0) << "from outside the list to the first entry";
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    EXPECT_EQ(store().GetInt("ActiveLanguage", -1), 1);
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    EXPECT_EQ(store().GetInt("ActiveLanguage", -1), 2);
    // The second German entry is active, but its position is not remembered. The search finds
    // German at 0, so the next index is 1 and not a wrap from 2 to 0. With this list the cycle
    // goes on between 1 and 2.
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    EXPECT_EQ(store().GetInt("ActiveLanguage", -1), 1) << "German is found at its first entry";
    EXPECT_EQ(h.TextOf("Canvas/Plain"), kSpanishNoInternet);
}

// ---------------------------------------------------------------- language files

TEST(LanguagePresetTest, OnlyAJsonObjectOfTextsIsALanguageFile) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // One member that is not a text rejects the whole file, even beside good ones, as in the case
    // with "b":3. An object with no members is accepted, but empty input is not, because it is not
    // JSON at all.
    const Case cases[] = {
        {R"({"a":"A","b":"B \"quoted\" \u00e9"})", true},
        {R"({})", true},
        {R"(["a","b"])", false},
        {R"({"a":"A","b":3})", false},
        {R"({"a":{"b":"c"}})", false},
        {R"({"a":null})", false},
        {R"("just a text")", false},
        {"{\"a\":\"A\"", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made inside the loop, so each count covers one parse: a rejected text logs exactly one
        // line under the given name, an accepted one none.
        engine::LogCapture log;
        auto preset = LanguagePreset::Parse(c.text, "test");
        EXPECT_EQ(preset.has_value(), c.accepted);
        EXPECT_EQ(log.Count("[LANGUAGE] test"), c.accepted ? 0u : 1u);
    }
    auto preset = LanguagePreset::Parse(R"({"a":"A","b":"B \"quoted\" \u00e9"})", "test");
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->GetValue("b"), "B \"quoted\" \xc3\xa9");
    EXPECT_TRUE(preset->ContainsValue("a"));
    EXPECT_FALSE(preset->ContainsValue("A")) << "keys, not texts";
}

// Swaps the assets root for a folder with three tiny language files, of which the German one is
// broken. The root is shared by the whole process, so the old value is saved first and put back in
// the destructor; otherwise later tests would read these files.
class BrokenLanguageFileTest : public ::testing::Test {
protected:
    BrokenLanguageFileTest() : original(Resources::AssetsRoot()) {
        dir = h.dataDir() / "assets";
        std::filesystem::create_directories(dir / "lang");
        Write("lang/English.json", R"({"noInternetError":"No internet"})");
        // This is valid JSON, but the value is an array and not a text, so the parser refuses the
        // file.
        Write("lang/German.json", R"({"noInternetError":["Kein Internet"]})");
        Write("lang/Spanish.json", R"({"noInternetError":"Sin internet"})");
        Resources::SetAssetsRoot(dir);
        h.engine().scenes().Register(kScene, "Languages", BuildLanguageScene);
    }
    ~BrokenLanguageFileTest() override { Resources::SetAssetsRoot(original); }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }

    std::filesystem::path original;
    Harness h;
    std::filesystem::path dir;
};

TEST_F(BrokenLanguageFileTest, ABrokenFileShowsTheDefaultLanguage) {
    h.engine().device().SetLanguage(SystemLanguage::German);
    ASSERT_TRUE(h.engine().LoadSceneNow(kScene));
    h.Frames(2);
    EXPECT_EQ(h.TextOf("Canvas/Plain"), "No internet");
    // The active language is the one really shown, English, and not the German that the device
    // asked for.
    EXPECT_EQ(LanguagesController::ActiveLanguage(), SystemLanguage::English);
    EXPECT_EQ(h.log().Count("[LANGUAGE] lang/German: member noInternetError is not a text"), 1u);
    // Two lines for one failure: the parser names the faulty member, then the controller says
    // which language it shows instead.
    EXPECT_EQ(h.log().Count("[LANGUAGE] lang/German cannot be used; showing English"), 1u);

    // The flag still moves on along the list: English, German (broken: English texts), Spanish.
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    EXPECT_EQ(h.TextOf("Canvas/Plain"), "No internet");
    // This tap has to start from German's place in the list although the screen shows English. If
    // it went by the texts shown, each tap would try German again and Spanish could not be
    // reached.
    ASSERT_TRUE(h.Tap("Canvas/LanguageButton"));
    EXPECT_EQ(h.TextOf("Canvas/Plain"), "Sin internet");
}

// Every file holds the same keys with a text for each, and every key the code names is in them.
TEST(LanguageFilesTest, EveryFileHoldsEveryKeyTheCodeAsksFor) {
    // The files are read from the source tree, found through a path set at build time, and not
    // through Resources, so the shipped texts themselves are checked.
    const std::filesystem::path root = std::filesystem::path(PCW_SOURCE_ASSETS).parent_path();
    std::map<std::string, LanguagePreset> files;
    for (const auto& config : LanguagesController::ShippedLanguages()) {
        std::ifstream in(root / "assets" / (config.textAsset + ".json"));
        ASSERT_TRUE(in) << config.textAsset;
        std::stringstream text;
        text << in.rdbuf();
        auto preset = LanguagePreset::Parse(text.str(), config.textAsset);
        ASSERT_TRUE(preset) << config.textAsset;
        // A key written twice reads as one, and one of its texts is silently lost.
        const std::string all = text.str();
        // Matches a quoted name and a colon at the start of a line, so the files must keep each
        // member on its own line. A key written on two lines gives two matches but one dictionary
        // entry, and the counts differ.
        const std::regex member(R"re((^|\n)\s*"[^"\n]+"\s*:)re");
        const auto members =
            std::distance(std::sregex_iterator(all.begin(), all.end(), member), std::sregex_iterator());
        EXPECT_EQ(static_cast<size_t>(members), preset->languagePresetDictionary.size())
            << config.textAsset << " names a key twice";
        // The preset is moved into the map, so nothing after this line may use it.
        files[config.textAsset] = std::move(*preset);
    }
    for (const auto& [name, preset] : files)
        for (const auto& [key, value] : preset.languagePresetDictionary) {
            EXPECT_FALSE(value.empty()) << name << " has an empty text for " << key;
            // Every file is compared with every other in both directions, so a key that only one
            // file has is reported no matter which file that is.
            for (const auto& [other, otherPreset] : files)
                EXPECT_TRUE(otherPreset.ContainsValue(key))
                    << other << " lacks " << key << " that " << name << " has";
        }

    // The keys code names: the literal argument of the marked calls.
    const std::regex marked(
        R"re((?:TranslateByKey|LanguageKey|GetValue)\s*\(\s*"([^"\\]+)"|AddTranslator\s*\([^;"]*,\s*"([^"\\]+)")re");
    // Only string literals written inside the calls are collected. A key passed in a variable or
    // put together at run time is not seen by this scan.
    std::set<std::string> used;
    // The folder of these tests is not listed, so made-up keys such as keyThatNoFileHas are not
    // demanded of the files. A new source folder has to be added here to be scanned.
    const char* dirs[] = {"core",     "player",    "shell",    "startup",  "room",
                          "items_ui", "assembly",  "software", "economy",  "shops",
                          "social",   "companies", "events",   "tutorial", "app"};
    for (const char* d : dirs) {
        // A listed folder that does not exist is passed over, as walking it would throw.
        if (!std::filesystem::exists(root / d)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / d)) {
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // The regex iterator keeps positions inside this string, so it needs a named string
            // that lives as long as the loop.
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), marked), end; it != end; ++it) {
                // Just one of the two groups is filled per match. TranslateByKey("popupOkButton")
                // fills the first, and AddTranslator(plain, "noInternetError") fills the second.
                std::string key = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
                used.insert(key);
                for (const auto& [name, preset] : files)
                    EXPECT_TRUE(preset.ContainsValue(key))
                        << std::filesystem::relative(entry.path(), root).string() << " asks for \"" << key
                        << "\", which " << name << " lacks";
            }
        }
    }
    // The scan itself works: keys of the popup and the toasts are found.
    EXPECT_TRUE(used.count("popupOkButton"));
    // If no source were read, the loop would check nothing and pass; requiring two known keys
    // turns that into a failure.
    EXPECT_TRUE(used.count("notificationNoMoney"));
}

} // namespace
