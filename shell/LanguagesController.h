#pragma once
// The language in use: chosen by the device language, or by the player with the flag button
// (stored under "ActiveLanguage"), read from the language files in assets/lang/. The state
// lives with the engine for the whole run; a scene load keeps it.
#include <functional>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "shell/LanguagePreset.h"

namespace pcw {

class LanguageTranslator;

struct LanguageConfig {
    engine::SystemLanguage language = engine::SystemLanguage::English;
    std::string textAsset;      // the language file, by resource path ("lang/English")
    std::string languageSprite; // the flag shown on the language button
};

class LanguagesController : public engine::Behaviour {
public:
    static constexpr const char* kActiveLanguageKey = "ActiveLanguage";
    static constexpr const char* kNotLoaded = "LANGUAGE NOT LOADED";

    // The flag button cycles in this order.
    std::vector<LanguageConfig> languageConfigs;
    // Used when the device language has no file (and when a file cannot be read).
    LanguageConfig defaultLanguage;
    engine::SystemLanguage activeLanguage = engine::SystemLanguage::Unknown;

    // The registered controller (the newest one made); null when there is none.
    static LanguagesController* GetInstance();
    static bool LanguageLoaded();
    // The language in use (Unknown before any controller has loaded one).
    static engine::SystemLanguage ActiveLanguage();
    static const LanguagePreset& ActiveLanguagePreset();
    // Stores the preset, then translates every enabled text in the order they were enabled.
    static void SetActiveLanguagePreset(LanguagePreset preset);
    // The enabled texts, in the order in which they were enabled.
    static std::vector<LanguageTranslator*> activeLanguageTranslators();
    static void AddActiveTranslator(LanguageTranslator* translator);
    static void RemoveActiveTranslator(LanguageTranslator* translator);
    // The flag button's single action slot (see LanguageChanger).
    static std::function<void()>& OnLanguageChangeSlot();

    // The language file of an entry, or of the default language when the entry's file is
    // missing or broken (logged); an empty preset when neither can be read.
    // fellBack (when given) tells whether the default language stood in.
    LanguagePreset ReadPreset(const LanguageConfig& config, bool* fellBack = nullptr) const;
    // Sets activeLanguage, and the language that ActiveLanguage() reports.
    void SetActiveLanguage(engine::SystemLanguage language);
    // True once this controller has loaded its language.
    bool started() const { return loaded_; }

    // The languages the game ships: English (the default), German, Spanish.
    static std::vector<LanguageConfig> ShippedLanguages();

    void Awake() override;
    void Start() override;

private:
    bool loaded_ = false;
};

// An object "Languages Controller" holding the shipped languages, under the parent or as a
// root of the current scene. Put it before the first translated text is needed.
LanguagesController* CreateLanguagesController(engine::GameObject* parent = nullptr);

} // namespace pcw
