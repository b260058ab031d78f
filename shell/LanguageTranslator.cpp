/*
 * Writes the text for a key into the text component on the same object, or into an input field's
 * placeholder. Enabling registers the translator with the languages controller and translates at
 * once; disabling takes it off again. Until a language is loaded Translate changes nothing, and
 * repeated calls just write the text anew.
 */
#include "shell/LanguageTranslator.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "shell/LanguagesController.h"

namespace pcw {

std::string LanguageTranslator::TranslateByKey(const std::string& key) {
    if (!LanguagesController::LanguageLoaded()) return LanguagesController::kNotLoaded;
    return LanguagesController::ActiveLanguagePreset().GetValue(key);
}

engine::Text* LanguageTranslator::target() const {
    switch (translationObjectType) {
    case TranslationObjectType::Text:
    case TranslationObjectType::RichText:
        return GetComponent<engine::Text>();
    case TranslationObjectType::PlaceHolder:
        // The cast yields null when the placeholder is empty or some graphic other than a Text;
        // Translate then writes nothing.
        if (auto* field = GetComponent<engine::InputField>())
            return dynamic_cast<engine::Text*>(field->placeholder.get());
        return nullptr;
    }
    return nullptr;
}

void LanguageTranslator::Translate() {
    if (!LanguagesController::LanguageLoaded()) return;
    const LanguagePreset& preset = LanguagesController::ActiveLanguagePreset();
    // Tested first because GetValue would log the missing key and return the key itself, which
    // would replace the authored text.
    if (!preset.ContainsValue(key)) return;
    if (engine::Text* t = target()) t->text = preset.GetValue(key);
}

void LanguageTranslator::OnEnable() {
    LanguagesController::AddActiveTranslator(this);
    Translate();
}

void LanguageTranslator::OnDisable() {
    LanguagesController::RemoveActiveTranslator(this);
}

LanguageTranslator* AddTranslator(engine::Text* text, const std::string& key) {
    if (!text) return nullptr;
    auto* t = text->gameObject()->AddComponent<LanguageTranslator>();
    t->translationObjectType = text->richText ? TranslationObjectType::RichText : TranslationObjectType::Text;
    t->key = key;
    t->Translate(); // outside a build scope Awake ran before the key was set
    return t;
}

LanguageTranslator* AddTranslator(engine::InputField* field, const std::string& key) {
    if (!field) return nullptr;
    auto* t = field->gameObject()->AddComponent<LanguageTranslator>();
    t->translationObjectType = TranslationObjectType::PlaceHolder;
    t->key = key;
    // Needed here too, since the key is set only after AddComponent.
    t->Translate();
    return t;
}

} // namespace pcw
