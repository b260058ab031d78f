#include "shell/LanguagePreset.h"

#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "shell/LanguagesController.h"

namespace pcw {

std::optional<LanguagePreset> LanguagePreset::Parse(std::string_view json, std::string_view source) {
    // Walked on the parsed text itself, member by member: a member that is not a text refuses the
    // file (one we did not ship), and the texts are copied once, straight into the dictionary.
    engine::JsonDocument doc;
    if (!doc.Parse(json) || doc.Root().Kind() != engine::JsonKind::Object) {
        engine::Log::Write("[LANGUAGE] " + std::string(source) + " is not a JSON object");
        return std::nullopt;
    }
    LanguagePreset preset;
    std::size_t members = 0;
    for ([[maybe_unused]] auto member : doc.Root().Members())
        ++members;
    preset.languagePresetDictionary.reserve(members);
    for (auto [key, value] : doc.Root().Members()) {
        if (value.Kind() != engine::JsonKind::String) {
            engine::Log::Write("[LANGUAGE] " + std::string(source) + ": member " + engine::Excerpt(key, 60) +
                               " is not a text");
            return std::nullopt;
        }
        preset.languagePresetDictionary.insert_or_assign(std::string(key), std::string(value.GetString()));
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
