/*
 * Picks the language of the run, reads its file and pushes the result to the enabled texts. Start
 * turns a stored index or the device language into a config, ReadPreset loads its file with the
 * default as a fallback, and SetActiveLanguagePreset stores the preset and has the registered
 * translators redraw. All of this sits in a LanguageState owned by the engine, so it outlives the
 * controller that filled it. The static accessors go through LanguageState::Current(), which is
 * null without an engine, and then give null, Unknown or empty results.
 */
#include "shell/LanguagesController.h"

#include <algorithm>
#include <memory>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "shell/LanguageTranslator.h"

namespace pcw {
namespace {

using engine::SystemLanguage;

// The language state of one run.
class LanguageState : public engine::EngineSystem {
public:
    // Makes the state on first use and hooks the scene-load handler in the same step, so one
    // engine gets one handler however often this is called.
    static LanguageState* Current() {
        if (!engine::Engine::HasCurrent()) return nullptr;
        engine::Engine& e = engine::Engine::Current();
        if (auto* s = e.GetSystem<LanguageState>()) return s;
        auto* s = e.AddSystem(std::make_unique<LanguageState>());
        // Texts kept across the load, and any the new scene made, show the language in use.
        e.OnSceneLoaded({}, [s](engine::Scene&) { s->TranslateAll(); });
        return s;
    }

    engine::Ref<LanguagesController> instance;
    std::vector<engine::Ref<LanguageTranslator>> translators;
    LanguagePreset preset;
    bool loaded = false;
    SystemLanguage language = SystemLanguage::Unknown;
    std::function<void()> onLanguageChange;

    void TranslateAll() {
        // Refs to destroyed texts are dropped first. The loop then walks a copy, because a
        // Translate that enables or disables texts would change the vector under the iterators. A
        // text added during the pass is not visited by it.
        std::erase_if(translators, [](auto& r) { return !r; });
        auto snapshot = translators;
        // The ref is looked up again at its turn, since translating an earlier text may have
        // destroyed a later one.
        for (auto& r : snapshot)
            if (LanguageTranslator* t = r.get()) t->Translate();
    }
};

const LanguagePreset& EmptyPreset() {
    static const LanguagePreset empty;
    return empty;
}

std::optional<LanguagePreset> ReadFile(const LanguageConfig& config) {
    auto text = engine::Resources::LoadJson(config.textAsset);
    if (!text) return std::nullopt; // the resource lookup has logged it
    return LanguagePreset::Parse(*text, config.textAsset);
}

} // namespace

LanguagesController* LanguagesController::GetInstance() {
    LanguageState* s = LanguageState::Current();
    return s ? s->instance.get() : nullptr;
}

bool LanguagesController::LanguageLoaded() {
    LanguageState* s = LanguageState::Current();
    return s && s->loaded;
}

SystemLanguage LanguagesController::ActiveLanguage() {
    LanguageState* s = LanguageState::Current();
    return s ? s->language : SystemLanguage::Unknown;
}

const LanguagePreset& LanguagesController::ActiveLanguagePreset() {
    LanguageState* s = LanguageState::Current();
    // The reference is to the state's own preset, which SetActiveLanguagePreset overwrites in
    // place. A caller that must keep the old texts needs a copy.
    return s ? s->preset : EmptyPreset();
}

void LanguagesController::SetActiveLanguagePreset(LanguagePreset preset) {
    LanguageState* s = LanguageState::Current();
    if (!s) return;
    s->preset = std::move(preset);
    s->TranslateAll();
}

std::vector<LanguageTranslator*> LanguagesController::activeLanguageTranslators() {
    std::vector<LanguageTranslator*> out;
    if (LanguageState* s = LanguageState::Current())
        for (auto& r : s->translators)
            if (LanguageTranslator* t = r.get()) out.push_back(t);
    return out;
}

void LanguagesController::AddActiveTranslator(LanguageTranslator* translator) {
    LanguageState* s = LanguageState::Current();
    if (!s || !translator) return;
    // A text that is already listed keeps its first position, so enabling it twice neither moves
    // it nor translates it twice.
    for (auto& r : s->translators)
        if (r.get() == translator) return;
    s->translators.emplace_back(translator);
}

void LanguagesController::RemoveActiveTranslator(LanguageTranslator* translator) {
    // Sweeps out refs to destroyed texts along with the given one.
    if (LanguageState* s = LanguageState::Current())
        std::erase_if(s->translators, [translator](auto& r) { return !r || r.get() == translator; });
}

std::function<void()>& LanguagesController::OnLanguageChangeSlot() {
    if (LanguageState* s = LanguageState::Current()) return s->onLanguageChange;
    static std::function<void()> none;
    // Without an engine every caller shares this static slot. Clearing it on each call keeps an
    // action stored earlier from being run later.
    none = nullptr;
    return none;
}

LanguagePreset LanguagesController::ReadPreset(const LanguageConfig& config, bool* fellBack) const {
    if (fellBack) *fellBack = false;
    if (auto preset = ReadFile(config)) return std::move(*preset);
    // Set before the second read, so it stays true when the default file fails too. Start then
    // reports the default language with an empty preset.
    if (fellBack) *fellBack = true;
    // When the failed entry names the default's own file, such as "lang/English", a second read
    // would fail the same way, so it is skipped.
    if (config.textAsset != defaultLanguage.textAsset) {
        engine::Log::Write("[LANGUAGE] " + config.textAsset + " cannot be used; showing " +
                           std::string(engine::LanguageName(defaultLanguage.language)));
        if (auto preset = ReadFile(defaultLanguage)) return std::move(*preset);
    }
    engine::Log::Write("[LANGUAGE] no language file can be read; texts show their keys");
    return {};
}

void LanguagesController::SetActiveLanguage(SystemLanguage language) {
    activeLanguage = language;
    if (LanguageState* s = LanguageState::Current()) s->language = language;
}

void LanguagesController::Awake() {
    // The last controller to wake takes the registration. An earlier one is not destroyed,
    // GetInstance just stops returning it.
    if (LanguageState* s = LanguageState::Current()) s->instance = engine::Ref<LanguagesController>(this);
}

void LanguagesController::Start() {
    LanguageState* s = LanguageState::Current();
    if (!s) return;
    s->loaded = true;

    engine::Engine& e = engine::Engine::Current();
    SystemLanguage wanted = e.device().Language();
    // The stored value is a position in languageConfigs, not a language. With the three shipped
    // entries 0 to 2 are accepted, while 3 or a negative number leads to the default.
    if (e.store().HasKey(kActiveLanguageKey)) {
        int index = e.store().GetInt(kActiveLanguageKey, -1);
        if (index >= 0 && index < static_cast<int>(languageConfigs.size())) {
            wanted = languageConfigs[static_cast<size_t>(index)].language;
        } else {
            // The list became shorter than the stored choice.
            engine::Log::Write("[LANGUAGE] stored language " + std::to_string(index) +
                               " is not in the list; showing " +
                               std::string(engine::LanguageName(defaultLanguage.language)));
            wanted = defaultLanguage.language;
        }
    }
    activeLanguage = wanted;

    // config points at a member of this controller, so the list must stay unchanged until
    // ReadPreset returns. If a language is listed twice, the first entry wins. A device language
    // outside the list leaves config on the default, and activeLanguage is corrected to match.
    const LanguageConfig* config = &defaultLanguage;
    auto it = std::find_if(languageConfigs.begin(), languageConfigs.end(),
                           [&](const LanguageConfig& c) { return c.language == wanted; });
    if (it != languageConfigs.end())
        config = &*it;
    else
        activeLanguage = defaultLanguage.language;

    bool fellBack = false;
    LanguagePreset preset = ReadPreset(*config, &fellBack);
    // After a fallback the default language is reported, so it agrees with the texts shown. This
    // and loaded_ come before the preset is stored, because storing it translates the texts, and
    // code run by that should already see the new language.
    SetActiveLanguage(fellBack ? defaultLanguage.language : activeLanguage);
    loaded_ = true;
    SetActiveLanguagePreset(std::move(preset));
}

// Order matters: Start reads a stored 1 as German, and the first entry becomes the default. New
// languages belong at the end, as an insertion would shift the meaning of saved choices.
std::vector<LanguageConfig> LanguagesController::ShippedLanguages() {
    return {
        {SystemLanguage::English, "lang/English", "Sprites/Flags/English"},
        {SystemLanguage::German, "lang/German", "Sprites/Flags/German"},
        {SystemLanguage::Spanish, "lang/Spanish", "Sprites/Flags/Spanish"},
    };
}

LanguagesController* CreateLanguagesController(engine::GameObject* parent) {
    engine::Engine::BuildScope scope; // the lists are in place before Awake
    auto* controller =
        engine::GameObject::Create("Languages Controller", parent)->AddComponent<LanguagesController>();
    controller->languageConfigs = LanguagesController::ShippedLanguages();
    // front() needs a list with at least one entry. The default is a copy, so later edits to
    // languageConfigs do not reach it.
    controller->defaultLanguage = controller->languageConfigs.front();
    return controller;
}

} // namespace pcw
