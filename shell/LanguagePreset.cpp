#include "shell/LanguagePreset.h"

#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "shell/LanguagesController.h"

namespace pcw {

std::optional<LanguagePreset> LanguagePreset::Parse(std::string_view json, std::string_view source) {
    // Walked on the parsed text itself: a member that is not a text refuses the file (one we did not
    // ship); then every key and text is copied once, into one block the dictionary points into.
    engine::JsonDocument doc;
    if (!doc.Parse(json) || doc.Root().Kind() != engine::JsonKind::Object) {
        engine::Log::Write("[LANGUAGE] " + std::string(source) + " is not a JSON object");
        return std::nullopt;
    }
    std::size_t members = 0, bytes = 0;
    for (auto [key, value] : doc.Root().Members()) {
        if (value.Kind() != engine::JsonKind::String) {
            engine::Log::Write("[LANGUAGE] " + std::string(source) + ": member " + engine::Excerpt(key, 60) +
                               " is not a text");
            return std::nullopt;
        }
        ++members;
        bytes += key.size() + value.GetString().size();
    }
    auto texts = std::make_shared<std::string>();
    texts->reserve(bytes); // never grows past this, so the views stay put
    const auto keep = [&](std::string_view text) {
        const std::size_t at = texts->size();
        texts->append(text);
        return std::string_view(texts->data() + at, text.size());
    };
    LanguagePreset preset;
    preset.languagePresetDictionary.reserve(members);
    for (auto [key, value] : doc.Root().Members()) {
        const std::string_view k = keep(key);
        // A key written twice keeps its last text, as a JSON reader would.
        preset.languagePresetDictionary.insert_or_assign(k, keep(value.GetString()));
    }
    preset.texts_ = std::move(texts);
    return preset;
}

std::string LanguagePreset::GetValue(std::string_view key) const {
    auto it = languagePresetDictionary.find(key);
    if (it != languagePresetDictionary.end()) return std::string(it->second);
    engine::Log::Write(" Translation key (" + std::string(key) + ") is not found: [LANGUAGE: " +
                       std::string(engine::LanguageName(LanguagesController::ActiveLanguage())) + "]");
    return std::string(key);
}

bool LanguagePreset::ContainsValue(std::string_view key) const {
    return languagePresetDictionary.find(key) != languagePresetDictionary.end();
}

} // namespace pcw
