#include "shell/LanguagePreset.h"

#include "core/JSON.h"
#include "core/JsonValue.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "shell/LanguagesController.h"

namespace pcw {

std::optional<LanguagePreset> LanguagePreset::Parse(std::string_view json, std::string_view source) {
    // Read untyped first: the typed reader would skip a member that is not a text, and a file
    // with such a member is not one we shipped.
    auto members = JSON::From<Dictionary<std::string, JsonValue>>(json);
    if (!members) {
        engine::Log::Write("[LANGUAGE] " + std::string(source) + " is not a JSON object");
        return std::nullopt;
    }
    LanguagePreset preset;
    preset.languagePresetDictionary.reserve(members->size());
    for (const auto& [key, value] : *members) {
        std::optional<std::string> text;
        if (!value.text.empty() && value.text.front() == '"') text = JSON::From<std::string>(value);
        if (!text) {
            engine::Log::Write("[LANGUAGE] " + std::string(source) + ": member " + engine::Excerpt(key, 60) +
                               " is not a text");
            return std::nullopt;
        }
        preset.languagePresetDictionary.insert_or_assign(key, std::move(*text));
    }
    return preset;
}

std::string LanguagePreset::GetValue(const std::string& key) const {
    auto it = languagePresetDictionary.find(key);
    if (it != languagePresetDictionary.end()) return it->second;
    engine::Log::Write(" Translation key (" + key + ") is not found: [LANGUAGE: " +
                       std::string(engine::LanguageName(LanguagesController::ActiveLanguage())) + "]");
    return key;
}

bool LanguagePreset::ContainsValue(const std::string& key) const {
    return languagePresetDictionary.find(key) != languagePresetDictionary.end();
}

} // namespace pcw
