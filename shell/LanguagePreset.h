#pragma once
// The texts of one language file, by key.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pcw {

class LanguagePreset {
public:
    // Keys and texts are views into one block of the preset's texts, which its copies share: a
    // language is read in one allocation per entry instead of four.
    std::unordered_map<std::string_view, std::string_view> languagePresetDictionary;

    // A language file: one JSON object whose members are all texts. None (and a log line naming
    // the source) for anything else, so a broken file never half-replaces a language.
    static std::optional<LanguagePreset> Parse(std::string_view json, std::string_view source);

    // The text of the key; a missing key is logged and yields the key itself.
    std::string GetValue(std::string_view key) const;
    bool ContainsValue(std::string_view key) const;

private:
    std::shared_ptr<const std::string> texts_;
};

} // namespace pcw
