#pragma once
// A text that shows itself in the language in use, by key. Code that needs a text asks
// TranslateByKey. Every key the code names is written as a literal in one of the marked calls
// (TranslateByKey, AddTranslator, LanguageKey), so a test can find them all in the sources.
#include <string>

#include "engine/GameObject.h"

namespace engine {
class Text;
class InputField;
} // namespace engine

namespace pcw {

enum class TranslationObjectType {
    Text = 0,        // a plain text
    RichText = 1,    // a rich text
    PlaceHolder = 2, // the placeholder text of an input field
};

class LanguageTranslator : public engine::Behaviour {
public:
    TranslationObjectType translationObjectType = TranslationObjectType::Text;
    std::string key;

    // "LANGUAGE NOT LOADED" until the languages controller has started; then the text of the
    // key in the language in use (the key itself, logged, when the file lacks it).
    static std::string TranslateByKey(const std::string& key);

    // Shows the key's text on the target; a key the file lacks leaves the authored text.
    void Translate();
    // The text this translator writes to (null when the object lacks it).
    engine::Text* target() const;

    void Awake() override { Translate(); }
    void OnEnable() override;
    void Start() override { Translate(); }
    void OnDisable() override;
};

// Marks a key that code keeps in a table or variable before it asks for its text.
constexpr const char* LanguageKey(const char* key) {
    return key;
}

// Puts a translator on the object of a text (a rich one when the text takes tags); for
// template builders.
LanguageTranslator* AddTranslator(engine::Text* text, const std::string& key);
// The same for the placeholder of an input field.
LanguageTranslator* AddTranslator(engine::InputField* field, const std::string& key);

} // namespace pcw
